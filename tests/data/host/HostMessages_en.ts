<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ErrorHandleUIPlugin</name>
    <message>
        <source>IDS_HOST_LINK_LOST</source>
        <translation>Link lost.</translation>
    </message>
    <message>
        <source>Link lost.</source>
        <translation>The link to the exchange was lost.</translation>
    </message>
</context>
</TS>
