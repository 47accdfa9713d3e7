<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TestPlugin</name>
    <message>
        <source>IDS_GREETING</source>
        <translation>Good day</translation>
    </message>
    <message>
        <source>IDS_BUTTON_CANCEL</source>
        <translation>Cancel (test)</translation>
    </message>
</context>
</TS>
