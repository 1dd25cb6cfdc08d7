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
<context>
    <name>ResumeOffer</name>
    <message numerus="yes">
        <source>A batch begun %1 did not end: %2 of %n file(s) are not converted yet. Resume it now?</source>
        <translation>
            <numerusform>A batch begun %1 did not end: %2 of %n file is not converted yet. Resume it now?</numerusform>
            <numerusform>A batch begun %1 did not end: %2 of %n files are not converted yet. Resume it now?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quorvane-cli</name>
    <message numerus="yes">
        <source>%1 of %n file(s) done in an earlier run of this plan.</source>
        <translation>
            <numerusform>%1 of %n file done in an earlier run of this plan.</numerusform>
            <numerusform>%1 of %n files done in an earlier run of this plan.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) on %1, each copied to its host and back.</source>
        <translation>
            <numerusform>%n file on %1, each copied to its host and back.</numerusform>
            <numerusform>%n files on %1, each copied to its host and back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) on %1, in the folders they share.</source>
        <translation>
            <numerusform>%n file on %1, in the folders they share.</numerusform>
            <numerusform>%n files on %1, in the folders they share.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) done · hosts in use: %2</source>
        <translation>
            <numerusform>%1 of %n file done · hosts in use: %2</numerusform>
            <numerusform>%1 of %n files done · hosts in use: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) planned in &quot;%1&quot; (plan id %2).</source>
        <translation>
            <numerusform>%n file planned in &quot;%1&quot; (plan id %2).</numerusform>
            <numerusform>%n files planned in &quot;%1&quot; (plan id %2).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) converted, %2 to do.</source>
        <translation>
            <numerusform>%1 of %n file converted, %2 to do.</numerusform>
            <numerusform>%1 of %n files converted, %2 to do.</numerusform>
        </translation>
    </message>
</context>
</TS>
