<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>NetTriage</name>
    <message>
        <source>Explains a connection error code.</source>
        <translation>Explains a connection error code.</translation>
    </message>
    <message>
        <source>Print the advice instead of showing a window.</source>
        <translation>Print the advice instead of showing a window.</translation>
    </message>
    <message>
        <source>User-interface language as a BCP 47 name, e.g. en, de, ar.</source>
        <translation>User-interface language as a BCP 47 name, e.g. en, de, ar.</translation>
    </message>
    <message>
        <source>The error code in decimal, e.g. 691 or -12.</source>
        <translation>The error code in decimal, e.g. 691 or -12.</translation>
    </message>
    <message>
        <source>expected exactly one argument, the error code (got %1); see --help</source>
        <translation>expected exactly one argument, the error code (got %1); see --help</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid error code; expected a 32-bit decimal integer</source>
        <translation>&apos;%1&apos; is not a valid error code; expected a 32-bit decimal integer</translation>
    </message>
    <message>
        <source>Connection diagnosis</source>
        <translation>Connection diagnosis</translation>
    </message>
    <message>
        <source>The connection to the remote server could not be established, or its ports are closed.</source>
        <translation>The connection to the remote server could not be established, or its ports are closed.</translation>
    </message>
    <message>
        <source>Check that the cable is firmly connected at both ends.</source>
        <translation>Check that the cable is firmly connected at both ends.</translation>
    </message>
    <message>
        <source>Wait a few minutes, then try again; the server may be busy.</source>
        <translation>Wait a few minutes, then try again; the server may be busy.</translation>
    </message>
    <message>
        <source>If it keeps happening, ask your service provider whether the server is available.</source>
        <translation>If it keeps happening, ask your service provider whether the server is available.</translation>
    </message>
    <message>
        <source>The modem or port is already in use by another connection.</source>
        <translation>The modem or port is already in use by another connection.</translation>
    </message>
    <message>
        <source>Close the other connection and any program that uses the modem, such as fax software.</source>
        <translation>Close the other connection and any program that uses the modem, such as fax software.</translation>
    </message>
    <message>
        <source>Wait a few seconds and try again.</source>
        <translation>Wait a few seconds and try again.</translation>
    </message>
    <message>
        <source>If the port stays busy, restart the computer.</source>
        <translation>If the port stays busy, restart the computer.</translation>
    </message>
    <message>
        <source>The modem or other connecting device reported an error.</source>
        <translation>The modem or other connecting device reported an error.</translation>
    </message>
    <message>
        <source>Check that the device is switched on and its cables are connected.</source>
        <translation>Check that the device is switched on and its cables are connected.</translation>
    </message>
    <message>
        <source>Switch the device off and on again, wait until it is ready, then try again.</source>
        <translation>Switch the device off and on again, wait until it is ready, then try again.</translation>
    </message>
    <message>
        <source>Check that the device driver is installed and working.</source>
        <translation>Check that the device driver is installed and working.</translation>
    </message>
    <message>
        <source>The remote computer did not answer.</source>
        <translation>The remote computer did not answer.</translation>
    </message>
    <message>
        <source>Check that the phone line or cable is connected.</source>
        <translation>Check that the phone line or cable is connected.</translation>
    </message>
    <message>
        <source>Check the number you dial, including any prefix for an outside line.</source>
        <translation>Check the number you dial, including any prefix for an outside line.</translation>
    </message>
    <message>
        <source>Try again later; the remote side may be down or overloaded.</source>
        <translation>Try again later; the remote side may be down or overloaded.</translation>
    </message>
    <message>
        <source>The user name or password was not accepted by the remote server.</source>
        <translation>The user name or password was not accepted by the remote server.</translation>
    </message>
    <message>
        <source>Check the user name and the password; both may be case sensitive.</source>
        <translation>Check the user name and the password; both may be case sensitive.</translation>
    </message>
    <message>
        <source>Make sure Caps Lock is off, then try again.</source>
        <translation>Make sure Caps Lock is off, then try again.</translation>
    </message>
    <message>
        <source>Ask your service provider whether your account is active.</source>
        <translation>Ask your service provider whether your account is active.</translation>
    </message>
    <message>
        <source>The remote computer did not respond in time while the connection was being set up.</source>
        <translation>The remote computer did not respond in time while the connection was being set up.</translation>
    </message>
    <message>
        <source>Wait a moment and try again.</source>
        <translation>Wait a moment and try again.</translation>
    </message>
    <message>
        <source>A noisy line can cause this; try again later.</source>
        <translation>A noisy line can cause this; try again later.</translation>
    </message>
    <message>
        <source>If it keeps happening, contact your service provider.</source>
        <translation>If it keeps happening, contact your service provider.</translation>
    </message>
    <message>
        <source>The destination cannot be reached.</source>
        <translation>The destination cannot be reached.</translation>
    </message>
    <message>
        <source>Check that the network adapter is enabled.</source>
        <translation>Check that the network adapter is enabled.</translation>
    </message>
    <message>
        <source>Check the network cable or the wireless connection.</source>
        <translation>Check the network cable or the wireless connection.</translation>
    </message>
    <message>
        <source>Disable and re-enable the adapter, then try again.</source>
        <translation>Disable and re-enable the adapter, then try again.</translation>
    </message>
    <message>
        <source>The modem was not found or is busy.</source>
        <translation>The modem was not found or is busy.</translation>
    </message>
    <message>
        <source>Check that the modem is connected and switched on.</source>
        <translation>Check that the modem is connected and switched on.</translation>
    </message>
    <message>
        <source>Check that the modem driver is installed.</source>
        <translation>Check that the modem driver is installed.</translation>
    </message>
    <message>
        <source>Close other programs that use the modem and try again.</source>
        <translation>Close other programs that use the modem and try again.</translation>
    </message>
    <message>
        <source>The connection could not be set up because the server is unreachable.</source>
        <translation>The connection could not be set up because the server is unreachable.</translation>
    </message>
    <message>
        <source>Check the server address in the connection settings.</source>
        <translation>Check the server address in the connection settings.</translation>
    </message>
    <message>
        <source>Check that your network connection works.</source>
        <translation>Check that your network connection works.</translation>
    </message>
    <message>
        <source>A firewall may block the connection; check its settings.</source>
        <translation>A firewall may block the connection; check its settings.</translation>
    </message>
    <message>
        <source>Check that the cable or line and the modem are connected.</source>
        <translation>Check that the cable or line and the modem are connected.</translation>
    </message>
    <message>
        <source>Switch the modem off and on again, then try again.</source>
        <translation>Switch the modem off and on again, then try again.</translation>
    </message>
    <message>
        <source>Check the connection settings: number, user name and password.</source>
        <translation>Check the connection settings: number, user name and password.</translation>
    </message>
    <message>
        <source>If it keeps happening, contact your service provider and quote the error code.</source>
        <translation>If it keeps happening, contact your service provider and quote the error code.</translation>
    </message>
    <message>
        <source>This error code is not known to NetTriage.</source>
        <translation>This error code is not known to NetTriage.</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Error %1: %2</translation>
    </message>
    <message>
        <source>What to try:</source>
        <translation>What to try:</translation>
    </message>
    <message>
        <source>General steps to try:</source>
        <translation>General steps to try:</translation>
    </message>
</context>
</TS>
