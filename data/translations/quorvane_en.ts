<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BatchNotice</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchResult</name>
    <message numerus="yes">
        <source>%1 of %n file(s) converted</source>
        <translation>
            <numerusform>%1 of %n file converted</numerusform>
            <numerusform>%1 of %n files converted</numerusform>
        </translation>
    </message>
</context>
</TS>
