<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>ErrorHandleUIPlugin</name>
    <message>
        <source>IDS_HOST_LINK_LOST</source>
        <translation>Liaison perdue.</translation>
    </message>
</context>
</TS>
