<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BatchModel</name>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
</context>
<context>
    <name>BatchNotice</name>
    <message>
        <source>Conversion aborted</source>
        <translation>Konvertierung abgebrochen</translation>
    </message>
    <message>
        <source>Conversion finished with errors</source>
        <translation>Konvertierung mit Fehlern beendet</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung beendet</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed.</source>
        <translation>%1 konvertiert, %2 fehlgeschlagen.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchResult</name>
    <message>
        <source>All files converted.</source>
        <translation>Alle Dateien konvertiert.</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>, %1 aborted</source>
        <translation>, %1 abgebrochen</translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, %1 übersprungen</translation>
    </message>
    <message>
        <source>, %1 rejected</source>
        <translation>, %1 abgelehnt</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) converted</source>
        <translation>
            <numerusform>%1 von %n Datei konvertiert</numerusform>
            <numerusform>%1 von %n Dateien konvertiert</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchRun</name>
    <message>
        <source>Could not change the process priority to %1: %2. It stays at %3.</source>
        <translation>Die Prozesspriorität konnte nicht auf %1 geändert werden: %2. Sie bleibt bei %3.</translation>
    </message>
</context>
<context>
    <name>ChildProcess</name>
    <message>
        <source>Could not create pipe: %1</source>
        <translation>Pipe konnte nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Could not set pipe state: %1</source>
        <translation>Pipe-Status konnte nicht gesetzt werden: %1</translation>
    </message>
    <message>
        <source>Could not create piped process: %1</source>
        <translation>Prozess mit Pipe konnte nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>signal %1 (%2)</source>
        <translation>Signal %1 (%2)</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>Exit-Status %1</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>EncoderPriority</name>
    <message>
        <source>%1 encoder</source>
        <translation>%1-Encoder</translation>
    </message>
    <message>
        <source>this user may not raise a priority</source>
        <translation>dieser Benutzer darf keine Priorität erhöhen</translation>
    </message>
</context>
<context>
    <name>FfmpegPreview</name>
    <message>
        <source>Can&apos;t run the encoder &quot;%1&quot;: %2</source>
        <translation>Der Encoder „%1“ kann nicht ausgeführt werden: %2</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message>
        <source>Video File</source>
        <translation>Videodatei</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>FileListRules</name>
    <message>
        <source>Please select an output folder first.</source>
        <translation>Bitte wählen Sie zuerst einen Ausgabeordner.</translation>
    </message>
    <message>
        <source>Please give the output folder as a full path, such as %1.</source>
        <translation>Bitte geben Sie den Ausgabeordner als vollständigen Pfad an, etwa %1.</translation>
    </message>
    <message>
        <source>No video file selected.</source>
        <translation>Keine Videodatei ausgewählt.</translation>
    </message>
</context>
<context>
    <name>PlanLine</name>
    <message>
        <source>the plan is not UTF-8 text</source>
        <translation>der Plan ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>a control character stands unescaped at column %1</source>
        <translation>in Spalte %1 steht ein Steuerzeichen ohne Escape</translation>
    </message>
    <message>
        <source>a quoted value does not end</source>
        <translation>ein Wert in Anführungszeichen endet nicht</translation>
    </message>
    <message>
        <source>a value holds an escape that is not \\, \&quot;, \t, \n, \r, \xHH or \uHHHH (column %1)</source>
        <translation>ein Wert enthält eine Escape-Folge, die nicht \\, \&quot;, \t, \n, \r, \xHH oder \uHHHH ist (Spalte %1)</translation>
    </message>
    <message>
        <source>a value holds half of a surrogate pair (column %1)</source>
        <translation>ein Wert enthält ein halbes Surrogatpaar (Spalte %1)</translation>
    </message>
    <message>
        <source>&quot;name=\&quot;value\&quot;&quot; expected at column %1</source>
        <translation>in Spalte %1 wird &quot;name=\&quot;wert\&quot;&quot; erwartet</translation>
    </message>
    <message>
        <source>unknown field &quot;%1&quot;</source>
        <translation>unbekanntes Feld &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; is given twice</source>
        <translation>das Feld &quot;%1&quot; steht zweimal da</translation>
    </message>
    <message>
        <source>the value of &quot;%1&quot; is not in double quotes</source>
        <translation>der Wert von &quot;%1&quot; steht nicht in doppelten Anführungszeichen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is True or False, not &quot;%2&quot;</source>
        <translation>&quot;%1&quot; ist True oder False, nicht &quot;%2&quot;</translation>
    </message>
    <message>
        <source>a blank must follow the value of &quot;%1&quot;</source>
        <translation>auf den Wert von &quot;%1&quot; muss ein Leerzeichen folgen</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; is missing</source>
        <translation>das Feld &quot;%1&quot; fehlt</translation>
    </message>
    <message>
        <source>the input or the output is empty</source>
        <translation>die Eingabe oder die Ausgabe ist leer</translation>
    </message>
    <message>
        <source>a file name holds a NUL character</source>
        <translation>ein Dateiname enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one value: &quot;%2&quot;</source>
        <translation>„%1“ ist kein einzelner Wert: „%2“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2: &quot;%3&quot;</source>
        <translation>„%1“ ist nicht %2: „%3“</translation>
    </message>
</context>
<context>
    <name>PlannedConversion</name>
    <message>
        <source>The output name &quot;%1&quot; is taken; a planned file never writes over anything unless its line says overwrite=&quot;True&quot;.</source>
        <translation>Der Ausgabename &quot;%1&quot; ist vergeben; eine geplante Datei überschreibt nie etwas, außer ihre Zeile sagt overwrite=&quot;True&quot;.</translation>
    </message>
    <message>
        <source>The output name &quot;%1&quot; is the input&apos;s own.</source>
        <translation>Der Ausgabename &quot;%1&quot; ist der der Eingabe selbst.</translation>
    </message>
    <message>
        <source>The output name &quot;%1&quot; is a folder.</source>
        <translation>Der Ausgabename &quot;%1&quot; ist ein Ordner.</translation>
    </message>
</context>
<context>
    <name>PreviewLauncher</name>
    <message>
        <source>See what the chosen preset makes of the selected file</source>
        <translation>Zeigt, was die gewählte Voreinstellung aus der ausgewählten Datei macht</translation>
    </message>
    <message>
        <source>Shows the selected file&apos;s picture beside the picture the chosen preset makes</source>
        <translation>Zeigt das Bild der ausgewählten Datei neben dem Bild, das die gewählte Voreinstellung daraus macht</translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>%1 x %2, aspect %3</source>
        <translation>%1 x %2, Seitenverhältnis %3</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Source picture</source>
        <translation>Bild der Quelle</translation>
    </message>
    <message>
        <source>Output picture</source>
        <translation>Bild der Ausgabe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Making the preview of %1 ...</source>
        <translation>Vorschau von %1 wird erstellt ...</translation>
    </message>
    <message>
        <source>The file has no picture.</source>
        <translation>Die Datei hat kein Bild.</translation>
    </message>
    <message>
        <source>No picture could be read from the file.</source>
        <translation>Aus der Datei konnte kein Bild gelesen werden.</translation>
    </message>
    <message>
        <source>This preset writes sound only.</source>
        <translation>Diese Voreinstellung schreibt nur Ton.</translation>
    </message>
    <message>
        <source>The preview could not be made: %1</source>
        <translation>Die Vorschau konnte nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>No preset is chosen.</source>
        <translation>Keine Voreinstellung gewählt.</translation>
    </message>
    <message>
        <source>Estimated size: %1</source>
        <translation>Geschätzte Größe: %1</translation>
    </message>
</context>
<context>
    <name>ProbeFrame</name>
    <message>
        <source>no picture in time</source>
        <translation>kein Bild in der vorgesehenen Zeit</translation>
    </message>
</context>
<context>
    <name>ProbeService</name>
    <message>
        <source>its answer was garbled</source>
        <translation>ihre Antwort war unlesbar</translation>
    </message>
    <message>
        <source>it stopped answering</source>
        <translation>sie antwortete nicht mehr</translation>
    </message>
</context>
<context>
    <name>StagedOutput</name>
    <message>
        <source>no free temporary name</source>
        <translation>kein freier temporärer Name</translation>
    </message>
    <message>
        <source>the converted file was replaced meanwhile</source>
        <translation>die konvertierte Datei wurde inzwischen ersetzt</translation>
    </message>
</context>
<context>
    <name>TerminalProgress</name>
    <message>
        <source>this file %1%</source>
        <translation>diese Datei %1%</translation>
    </message>
</context>
<context>
    <name>FilterList</name>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>All supported types</source>
        <translation>Alle unterstützten Typen</translation>
    </message>
    <message>
        <source>3GPP files</source>
        <translation>3GPP-Dateien</translation>
    </message>
    <message>
        <source>AVI files</source>
        <translation>AVI-Dateien</translation>
    </message>
    <message>
        <source>AviSynth script files</source>
        <translation>AviSynth-Skriptdateien</translation>
    </message>
    <message>
        <source>DivX video files</source>
        <translation>DivX-Videodateien</translation>
    </message>
    <message>
        <source>Flash Video files</source>
        <translation>Flash-Video-Dateien</translation>
    </message>
    <message>
        <source>HD QuickTime files</source>
        <translation>HD-QuickTime-Dateien</translation>
    </message>
    <message>
        <source>Matroska files</source>
        <translation>Matroska-Dateien</translation>
    </message>
    <message>
        <source>Motion-JPEG video files</source>
        <translation>Motion-JPEG-Videodateien</translation>
    </message>
    <message>
        <source>MPEG video files</source>
        <translation>MPEG-Videodateien</translation>
    </message>
    <message>
        <source>MPEG-4 files</source>
        <translation>MPEG-4-Dateien</translation>
    </message>
    <message>
        <source>Nullsoft Video files</source>
        <translation>Nullsoft-Video-Dateien</translation>
    </message>
    <message>
        <source>NUT files</source>
        <translation>NUT-Dateien</translation>
    </message>
    <message>
        <source>QuickTime files</source>
        <translation>QuickTime-Dateien</translation>
    </message>
    <message>
        <source>RealMedia files</source>
        <translation>RealMedia-Dateien</translation>
    </message>
    <message>
        <source>Smacker files</source>
        <translation>Smacker-Dateien</translation>
    </message>
    <message>
        <source>MPEG-2 Transport Stream files</source>
        <translation>MPEG-2-Transportstream-Dateien</translation>
    </message>
    <message>
        <source>Vorbis files</source>
        <translation>Vorbis-Dateien</translation>
    </message>
    <message>
        <source>Windows Media Video files</source>
        <translation>Windows-Media-Video-Dateien</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>WebM files</source>
        <translation>WebM-Dateien</translation>
    </message>
    <message>
        <source>AVCHD files</source>
        <translation>AVCHD-Dateien</translation>
    </message>
    <message>
        <source>DVD video files</source>
        <translation>DVD-Videodateien</translation>
    </message>
    <message>
        <source>Ogg video files</source>
        <translation>Ogg-Videodateien</translation>
    </message>
</context>
<context>
    <name>VideoInfo</name>
    <message>
        <source>Failed to load video file: %1. %2</source>
        <translation>Videodatei konnte nicht geladen werden: %1. %2</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>No space left in the output folder.</source>
        <translation>Im Ausgabeordner ist kein Platz mehr frei.</translation>
    </message>
    <message>
        <source>The output is not playable.</source>
        <translation>Die Ausgabe ist nicht abspielbar.</translation>
    </message>
    <message>
        <source>The output is not playable: %1</source>
        <translation>Die Ausgabe ist nicht abspielbar: %1</translation>
    </message>
    <message>
        <source>The encoder could not be started: %1</source>
        <translation>Der Encoder konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>The encoder was ended by signal %1 (%2).</source>
        <translation>Der Encoder wurde durch Signal %1 (%2) beendet.</translation>
    </message>
    <message>
        <source>The encoder ended with exit status %1.</source>
        <translation>Der Encoder endete mit dem Exit-Status %1.</translation>
    </message>
    <message>
        <source>The output lasts %1 instead of %2.</source>
        <translation>Die Ausgabe dauert %1 statt %2.</translation>
    </message>
    <message>
        <source>Can&apos;t write to the output folder: %1</source>
        <translation>In den Ausgabeordner kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Can&apos;t give the output its name: %1</source>
        <translation>Die Ausgabe kann nicht benannt werden: %1</translation>
    </message>
    <message>
        <source>The encoder made no progress for %1 seconds and was ended: its source may have stalled or never end.</source>
        <translation>Der Encoder kam %1 Sekunden lang nicht voran und wurde beendet: Seine Quelle stockt womöglich oder endet nie.</translation>
    </message>
</context>
<context>
    <name>AboutWindow</name>
    <message>
        <source>Warning: this program is protected by copyright law. Copying or distributing it, in whole or in part, without the permission of its makers is not allowed and may be prosecuted.</source>
        <translation>Warnung: Dieses Programm ist urheberrechtlich geschützt. Es ganz oder teilweise ohne die Erlaubnis seiner Urheber zu kopieren oder zu verbreiten, ist nicht gestattet und kann strafrechtlich verfolgt werden.</translation>
    </message>
    <message>
        <source>Quorvane is free software: you may copy, change and distribute it under the terms of the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.</source>
        <translation>Quorvane ist freie Software: Sie dürfen es unter den Bedingungen der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version, kopieren, ändern und verbreiten. Es wird ohne jede Gewährleistung bereitgestellt.</translation>
    </message>
    <message>
        <source>Video and audio are converted by FFmpeg (ffmpeg.org), free software under the GNU LGPL and GPL.</source>
        <translation>Video und Audio werden von FFmpeg (ffmpeg.org) konvertiert, freier Software unter der GNU LGPL und GPL.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Systeminfo...</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Systeminformationen sind zurzeit nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>CompletionWindow</name>
    <message>
        <source>Conversion Completed</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <source>All convertion jobs completed. Enjoy your videos! </source>
        <translation>Alle Konvertierungen sind abgeschlossen. Viel Spaß mit Ihren Videos! </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open Output Folder</source>
        <translation>Ausgabeordner öffnen</translation>
    </message>
</context>
<context>
    <name>AdvancedEditor</name>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>Videoeinstellungen</translation>
    </message>
    <message>
        <source>Video Size:</source>
        <translation>Videogröße:</translation>
    </message>
    <message>
        <source>Video Bitrate:</source>
        <translation>Videobitrate:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Seitenverhältnis:</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>Audioeinstellungen</translation>
    </message>
    <message>
        <source>Audio Bitrate:</source>
        <translation>Audiobitrate:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Chanels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Disable Audio:</source>
        <translation>Audio deaktivieren:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save as Preset...</source>
        <translation>Als Voreinstellung speichern...</translation>
    </message>
    <message>
        <source>Keep these settings as a preset of your own</source>
        <translation>Diese Einstellungen als eigene Voreinstellung behalten</translation>
    </message>
    <message>
        <source>Video Settings (Not available)</source>
        <translation>Videoeinstellungen (nicht verfügbar)</translation>
    </message>
</context>
<context>
    <name>TextWindow</name>
    <message>
        <source>Video File Information</source>
        <translation>Informationen zur Videodatei</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Start converting videos now</source>
        <translation>Videos jetzt konvertieren</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Visit our home site.</source>
        <translation>Unsere Website besuchen.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Custom your settings.</source>
        <translation>Passen Sie Ihre Einstellungen an.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Read help document or get help from support.</source>
        <translation>Hilfe lesen oder Hilfe vom Support erhalten.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>About our company.</source>
        <translation>Über unser Unternehmen.</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Ausgabeeinstellungen</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Presets:</source>
        <translation>Voreinstellungen:</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>Advanced &gt;&gt;</source>
        <translation>Erweitert &gt;&gt;</translation>
    </message>
    <message>
        <source>Show/Hide advanced preset settins.</source>
        <translation>Erweiterte Einstellungen der Voreinstellung ein-/ausblenden.</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Set/Config output files</source>
        <translation>Ausgabedateien festlegen</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>Ausgabeordner öffnen</translation>
    </message>
    <message>
        <source>Advanced &lt;&lt;</source>
        <translation>Erweitert &lt;&lt;</translation>
    </message>
    <message>
        <source>Please select the destination folder</source>
        <translation>Bitte wählen Sie den Zielordner</translation>
    </message>
    <message>
        <source>Can&apos;t open the folder &quot;%1&quot;.</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Please select a preset first.</source>
        <translation>Bitte wählen Sie zuerst eine Voreinstellung.</translation>
    </message>
    <message>
        <source>Convert video error: %1</source>
        <translation>Fehler beim Konvertieren: %1</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop checking; the files checked so far stay</source>
        <translation>Prüfung beenden; die bisher geprüften Dateien bleiben</translation>
    </message>
    <message>
        <source>Checking %1 of %2</source>
        <translation>Prüfe %1 von %2</translation>
    </message>
    <message>
        <source>Input Files</source>
        <translation>Eingabedateien</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Hinzufügen...</translation>
    </message>
    <message>
        <source>Add your video files</source>
        <translation>Ihre Videodateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>Add the video files of a folder and its subfolders</source>
        <translation>Die Videodateien eines Ordners und seiner Unterordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove selected files</source>
        <translation>Ausgewählte Dateien entfernen</translation>
    </message>
    <message>
        <source>Video Info</source>
        <translation>Videoinfo</translation>
    </message>
    <message>
        <source>Edit/Clip/Preview selected video file</source>
        <translation>Ausgewählte Videodatei bearbeiten/schneiden/ansehen</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>&amp;Add video files ...</source>
        <translation>Videodateien &amp;hinzufügen ...</translation>
    </message>
    <message>
        <source>Add a &amp;folder ...</source>
        <translation>&amp;Ordner hinzufügen ...</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Select your video files</source>
        <translation>Wählen Sie Ihre Videodateien</translation>
    </message>
    <message>
        <source>Select a folder with your video files</source>
        <translation>Wählen Sie einen Ordner mit Ihren Videodateien</translation>
    </message>
    <message>
        <source>No video files found in &quot;%1&quot;.</source>
        <translation>In „%1“ wurden keine Videodateien gefunden.</translation>
    </message>
    <message>
        <source>Changed in the advanced settings</source>
        <translation>In den erweiterten Einstellungen geändert</translation>
    </message>
    <message>
        <source>Changed, not saved as a preset</source>
        <translation>Geändert, nicht als Voreinstellung gespeichert</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Current file</source>
        <translation>Aktuelle Datei</translation>
    </message>
    <message>
        <source>Progress - 0.0%</source>
        <translation>Fortschritt - 0.0%</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conversion Progress</source>
        <translation>Konvertierungsfortschritt</translation>
    </message>
    <message>
        <source>Are your sure to abort the converting now?</source>
        <translation>Wollen Sie die Konvertierung wirklich jetzt abbrechen?</translation>
    </message>
    <message>
        <source>Abort Converting Process</source>
        <translation>Konvertierung abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation>&amp;Fortsetzen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Progrom Settings</source>
        <translation>Programmeinstellungen</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>If target file already exists:</source>
        <translation>Wenn die Zieldatei schon existiert:</translation>
    </message>
    <message>
        <source>Rename new file</source>
        <translation>Neue Datei umbenennen</translation>
    </message>
    <message>
        <source>Overwrite existing file</source>
        <translation>Vorhandene Datei überschreiben</translation>
    </message>
    <message>
        <source>Convert Process</source>
        <translation>Konvertierungsprozess</translation>
    </message>
    <message>
        <source>Files at once:</source>
        <translation>Dateien gleichzeitig:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>LastOutcome</name>
    <message>
        <source>Aborted</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Converted to %1</source>
        <translation>Konvertiert nach %1</translation>
    </message>
    <message>
        <source>Not converted: %1</source>
        <translation>Nicht konvertiert: %1</translation>
    </message>
    <message>
        <source>Not converted: the batch was aborted before this file</source>
        <translation>Nicht konvertiert: Der Stapel wurde vor dieser Datei abgebrochen</translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <source>Can&apos;t create the folder &quot;%1&quot;: %2.</source>
        <translation>Der Ordner „%1“ kann nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Corrupt config file.</source>
        <translation>Beschädigte Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>No preset file is named for the destination &quot;%1&quot;.</source>
        <translation>Für das Ziel „%1“ ist keine Voreinstellungsdatei angegeben.</translation>
    </message>
    <message>
        <source>The destination &quot;%1&quot; is listed twice.</source>
        <translation>Das Ziel „%1“ ist zweimal aufgeführt.</translation>
    </message>
    <message>
        <source>Can&apos;t read program configuration file. Please re-install this software.</source>
        <translation>Die Konfigurationsdatei des Programms kann nicht gelesen werden. Bitte installieren Sie diese Software neu.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is not used: %2. The settings you change are kept until you quit.</source>
        <translation>Die Einstellungsdatei „%1“ wird nicht verwendet: %2. Ihre Änderungen an den Einstellungen gelten bis zum Beenden.</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>The convert process aborted by user.</source>
        <translation>Die Konvertierung wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>every name is taken</source>
        <translation>jeder Name ist vergeben</translation>
    </message>
    <message>
        <source>Progress - %1</source>
        <translation>Fortschritt - %1</translation>
    </message>
    <message>
        <source>Can&apos;t access file.</source>
        <translation>Auf die Datei kann nicht zugegriffen werden.</translation>
    </message>
    <message>
        <source>Unsupported file format or the file is corrupted.</source>
        <translation>Nicht unterstütztes Dateiformat, oder die Datei ist beschädigt.</translation>
    </message>
    <message>
        <source>The file holds pictures too large to read (%1 x %2 pixels).</source>
        <translation>Die Datei enthält Bilder, die zu groß zum Lesen sind (%1 x %2 Pixel).</translation>
    </message>
    <message>
        <source>The file name is not valid UTF-8 text; rename the file to use it.</source>
        <translation>Der Dateiname ist kein gültiger UTF-8-Text; benennen Sie die Datei um, um sie zu verwenden.</translation>
    </message>
    <message>
        <source>The probe was stopped.</source>
        <translation>Die Prüfung wurde beendet.</translation>
    </message>
    <message>
        <source>The file could not be read within %1 seconds.</source>
        <translation>Die Datei konnte nicht innerhalb von %1 Sekunden gelesen werden.</translation>
    </message>
    <message>
        <source>Convert video error: %1</source>
        <translation>Fehler beim Konvertieren: %1</translation>
    </message>
    <message>
        <source>There is no preset named &quot;%1&quot;.</source>
        <translation>Es gibt keine Voreinstellung namens „%1“.</translation>
    </message>
    <message>
        <source>No preset is selected.</source>
        <translation>Keine Voreinstellung ist gewählt.</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <translation>Interner Fehler: %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Failed.</source>
        <translation>Fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Skipped.</source>
        <translation>Übersprungen.</translation>
    </message>
    <message>
        <source>Converting %1 ... </source>
        <translation>Konvertiere %1 ... </translation>
    </message>
    <message>
        <source>Encoding Audio ...</source>
        <translation>Kodiere Audio ...</translation>
    </message>
    <message>
        <source>Please add video files first.</source>
        <translation>Bitte fügen Sie zuerst Videodateien hinzu.</translation>
    </message>
    <message>
        <source>Converting videos</source>
        <translation>Videos werden konvertiert</translation>
    </message>
    <message>
        <source>No conversion log is kept in this batch: %1, so it is left as it is.</source>
        <translation>In diesem Stapel wird kein Konvertierungsprotokoll geführt: %1, daher bleibt die Datei, wie sie ist.</translation>
    </message>
    <message>
        <source>The probe could not be started: %1.</source>
        <translation>Die Prüfung konnte nicht gestartet werden: %1.</translation>
    </message>
    <message>
        <source>The probe ended while reading the file (%1).</source>
        <translation>Die Prüfung endete beim Lesen der Datei (%1).</translation>
    </message>
    <message>
        <source>The output is written as %1 and becomes %2 once it is checked.</source>
        <translation>Die Ausgabe wird als %1 geschrieben und wird zu %2, sobald sie geprüft ist.</translation>
    </message>
</context>
<context>
    <name>ConversionLog</name>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>%1 is not a plain file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is one of the files being converted</source>
        <translation>%1 ist eine der Dateien, die gerade konvertiert werden</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>nicht geöffnet</translation>
    </message>
    <message>
        <source>%1 is locked by another program</source>
        <translation>%1 ist von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <source>%1 keeps being replaced</source>
        <translation>%1 wird immer wieder ersetzt</translation>
    </message>
    <message>
        <source>%1 was not written by this program</source>
        <translation>%1 wurde nicht von diesem Programm geschrieben</translation>
    </message>
</context>
<context>
    <name>PipedRun</name>
    <message>
        <source>Could not create piped process: %1</source>
        <translation>Prozess mit Pipe konnte nicht erstellt werden: %1</translation>
    </message>
</context>
<context>
    <name>PresetLibrary</name>
    <message>
        <source>%1 nests elements more than %2 levels deep (line %3).</source>
        <translation>%1 verschachtelt Elemente tiefer als %2 Ebenen (Zeile %3).</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML (line %2): %3</source>
        <translation>%1 ist kein wohlgeformtes XML (Zeile %2): %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a boolean value.</source>
        <translation>%1: „%2“ ist kein Wahrheitswert.</translation>
    </message>
    <message>
        <source>No usable preset file is named for &quot;%1&quot;.</source>
        <translation>Für „%1“ ist keine brauchbare Voreinstellungsdatei angegeben.</translation>
    </message>
    <message>
        <source>%1 lacks ProfileSet/acodec, vcodec or ext.</source>
        <translation>In %1 fehlt ProfileSet/acodec, vcodec oder ext.</translation>
    </message>
    <message>
        <source>%1: the preset &quot;%2&quot; gives %3 the value &quot;%4&quot;, which is not one value.</source>
        <translation>%1: Die Voreinstellung „%2“ gibt %3 den Wert „%4“, der kein einzelner Wert ist.</translation>
    </message>
    <message>
        <source>%1 names the preset &quot;%2&quot; twice.</source>
        <translation>%1 nennt die Voreinstellung „%2“ zweimal.</translation>
    </message>
    <message>
        <source>Failed to load presets. Please reinstall this software.</source>
        <translation>Die Voreinstellungen konnten nicht geladen werden. Bitte installieren Sie diese Software neu.</translation>
    </message>
    <message>
        <source>%1: the preset &quot;%2&quot; writes &quot;%3&quot; files, which come as several files; a preset must write one file.</source>
        <translation>%1: Die Voreinstellung „%2“ schreibt „%3“-Dateien, die aus mehreren Dateien bestehen; eine Voreinstellung muss genau eine Datei schreiben.</translation>
    </message>
    <message>
        <source>Can&apos;t read %1: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1: the preset &quot;%2&quot; gives %3 the value &quot;%4&quot;, which is not %5.</source>
        <translation>%1: Die Voreinstellung „%2“ gibt %3 den Wert „%4“, der nicht %5 ist.</translation>
    </message>
</context>
<context>
    <name>FileHelpers</name>
    <message>
        <source>Can&apos;t create the output folder &quot;%1&quot;: %2.</source>
        <translation>Der Ausgabeordner „%1“ kann nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Path/File access error: %1</source>
        <translation>Pfad-/Dateizugriffsfehler: %1</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
</context>
<context>
    <name>OutputFolderName</name>
    <message>
        <source>The output folder &quot;%1&quot; begins or ends with a blank, which would be dropped. Please choose a folder whose name has none.</source>
        <translation>Der Ausgabeordner „%1“ beginnt oder endet mit einem Leerzeichen, das verloren ginge. Bitte wählen Sie einen Ordner, dessen Name keines hat.</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot; can&apos;t be named exactly: its name is not valid UTF-8. Please rename it or choose another folder.</source>
        <translation>Der Ausgabeordner „%1“ lässt sich nicht genau benennen: Sein Name ist kein gültiges UTF-8. Bitte benennen Sie ihn um oder wählen Sie einen anderen Ordner.</translation>
    </message>
</context>
<context>
    <name>ProfileSetWriter</name>
    <message>
        <source>Can&apos;t write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>quorvane</name>
    <message>
        <source>Converts video files for phones, tablets, players and the web.</source>
        <translation>Konvertiert Videodateien für Smartphones, Tablets, Player und das Web.</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Video files to add to the list.</source>
        <translation>Videodateien, die der Liste hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Open a window of its own even when one is already open.</source>
        <translation>Ein eigenes Fenster öffnen, auch wenn schon eines offen ist.</translation>
    </message>
</context>
<context>
    <name>quorvane-cli</name>
    <message>
        <source>%1 of %2 files ended, %3 converting · %4 elapsed</source>
        <translation>%1 von %2 Dateien beendet, %3 in Arbeit · %4 vergangen</translation>
    </message>
    <message>
        <source>quorvane-cli was ended by signal %1 (%2).</source>
        <translation>quorvane-cli wurde durch Signal %1 (%2) beendet.</translation>
    </message>
    <message>
        <source>quorvane-cli ended with status %1.</source>
        <translation>quorvane-cli endete mit Status %1.</translation>
    </message>
    <message>
        <source>Can&apos;t write the list of files in the temporary folder &quot;%1&quot;: %2. The files are converted one after another.</source>
        <translation>Die Dateiliste kann nicht in den temporären Ordner „%1“ geschrieben werden: %2. Die Dateien werden nacheinander konvertiert.</translation>
    </message>
    <message>
        <source>  quorvane-cli could not be started: %1</source>
        <translation>  quorvane-cli konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>Unknown destination &quot;%1&quot;. quorvane-cli --list shows the destinations and presets.</source>
        <translation>Unbekanntes Ziel „%1“. quorvane-cli --list zeigt die Ziele und Voreinstellungen.</translation>
    </message>
    <message>
        <source>Unknown preset &quot;%1&quot; for &quot;%2&quot;. quorvane-cli --list shows the presets.</source>
        <translation>Unbekannte Voreinstellung „%1“ für „%2“. quorvane-cli --list zeigt die Voreinstellungen.</translation>
    </message>
    <message>
        <source>No files to convert were given.</source>
        <translation>Es wurden keine Dateien zum Konvertieren angegeben.</translation>
    </message>
    <message>
        <source>No output folder was given.</source>
        <translation>Es wurde kein Ausgabeordner angegeben.</translation>
    </message>
    <message>
        <source>Converts video files with the presets of the desktop program, without a display.
Progress and messages go to standard error, --list and --probe data to standard output.
Exit status: 0 every file converted, 1 a file failed or was rejected, 2 bad usage, 128 + the signal&apos;s number when interrupted (130 for Ctrl+C).</source>
        <translation>Konvertiert Videodateien mit den Voreinstellungen des Desktop-Programms, ohne Bildschirm.
Fortschritt und Meldungen gehen auf die Standardfehlerausgabe, Daten von --list und --probe auf die Standardausgabe.
Exit-Status: 0 jede Datei konvertiert, 1 eine Datei fehlgeschlagen oder abgelehnt, 2 falscher Aufruf, 128 + die Nummer des Signals bei Unterbrechung (130 für Strg+C).</translation>
    </message>
    <message>
        <source>Describe the files, one line each: name, duration, size, width, height and OK or the reason, separated by tabs; tabs, line breaks, other control characters and backslashes written as C escapes.</source>
        <translation>Die Dateien beschreiben, je eine Zeile: Name, Dauer, Größe, Breite, Höhe und OK oder der Grund, durch Tabulatoren getrennt; Tabulatoren, Zeilenumbrüche, andere Steuerzeichen und Backslashes als C-Escapes geschrieben.</translation>
    </message>
    <message>
        <source>Destination to convert for.</source>
        <translation>Ziel, für das konvertiert wird.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Preset of that destination.</source>
        <translation>Voreinstellung dieses Ziels.</translation>
    </message>
    <message>
        <source>Output folder (made when missing).</source>
        <translation>Ausgabeordner (wird angelegt, wenn er fehlt).</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Overwrite existing outputs instead of adding &quot;(new)&quot;.</source>
        <translation>Vorhandene Ausgaben überschreiben, statt „(new)“ anzuhängen.</translation>
    </message>
    <message>
        <source>Print each file&apos;s encoder options and, under them, the FFmpeg command they run (quoted for a shell); convert nothing.</source>
        <translation>Für jede Datei die Encoder-Optionen und darunter den FFmpeg-Befehl ausgeben, den sie ausführen (für eine Shell maskiert); nichts konvertieren.</translation>
    </message>
    <message>
        <source>With --probe: one JSON object per file and line (path, duration in seconds, size in bytes, width, height, video_codec, audio_codec, ok, error).</source>
        <translation>Mit --probe: ein JSON-Objekt je Datei und Zeile (path, duration in Sekunden, size in Bytes, width, height, video_codec, audio_codec, ok, error).</translation>
    </message>
    <message>
        <source>Convert n files at once, up to 64 (default 1: one after another; 0: as many as suit the processor cores and the preset).</source>
        <translation>n Dateien gleichzeitig konvertieren, bis zu 64 (Standard 1: eine nach der anderen; 0: so viele, wie zu den Prozessorkernen und der Voreinstellung passen).</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Video files.</source>
        <translation>Videodateien.</translation>
    </message>
    <message>
        <source>Give one of --list, --probe FILE... or --destination NAME --preset NAME --output DIR FILE...</source>
        <translation>Geben Sie eines an: --list, --probe DATEI... oder --destination NAME --preset NAME --output ORDNER DATEI...</translation>
    </message>
    <message>
        <source>--json goes with --probe.</source>
        <translation>--json gehört zu --probe.</translation>
    </message>
    <message>
        <source>--%1 goes with --destination.</source>
        <translation>--%1 gehört zu --destination.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number of files to convert at once, from 0 to %1 (0: as many as suit the cores and the preset), not &quot;%2&quot;.</source>
        <translation>--jobs erwartet eine ganze Zahl gleichzeitig zu konvertierender Dateien von 0 bis %1 (0: so viele, wie zu den Kernen und der Voreinstellung passen), nicht „%2“.</translation>
    </message>
    <message>
        <source>No files to probe were given.</source>
        <translation>Es wurden keine zu prüfenden Dateien angegeben.</translation>
    </message>
    <message>
        <source>--batch-part and --batch-position name one file given and its place in the batch&apos;s list.</source>
        <translation>--batch-part und --batch-position nennen eine angegebene Datei und ihren Platz in der Liste des Stapels.</translation>
    </message>
    <message>
        <source>Can&apos;t read the list of the batch&apos;s files &quot;%1&quot;: %2.</source>
        <translation>Die Dateiliste des Stapels „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Can&apos;t read the probe record &quot;%1&quot;: %2.</source>
        <translation>Der Analysedatensatz „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>List every destination and preset, one line each, separated by a tab and escaped as with --probe.</source>
        <translation>Jedes Ziel und jede Voreinstellung auflisten, je eine Zeile, durch einen Tabulator getrennt und wie bei --probe maskiert.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Die Version anzeigen.</translation>
    </message>
    <message>
        <source>GNU Parallel could not be started: %1</source>
        <translation>GNU Parallel konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>Host %1 cannot be reached: %2</source>
        <translation>Rechner %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>Host %1 has no quorvane-cli on its PATH.</source>
        <translation>Rechner %1 hat kein quorvane-cli in seinem PATH.</translation>
    </message>
    <message>
        <source>Host %1 has no FFmpeg (ffmpeg) on its PATH.</source>
        <translation>Rechner %1 hat kein FFmpeg (ffmpeg) in seinem PATH.</translation>
    </message>
    <message>
        <source>this computer (:)</source>
        <translation>dieser Computer (:)</translation>
    </message>
    <message>
        <source>it names no host</source>
        <translation>sie nennt keinen Rechner</translation>
    </message>
    <message>
        <source>Can&apos;t read the plan &quot;%1&quot;: %2.</source>
        <translation>Der Plan &quot;%1&quot; kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The plan &quot;%1&quot; exists: give --hosts and --plan alone to run it again (only what did not finish), or another name for a new plan.</source>
        <translation>Der Plan &quot;%1&quot; existiert: --hosts und --plan allein führen ihn erneut aus (nur, was nicht fertig wurde), ein anderer Name macht einen neuen Plan.</translation>
    </message>
    <message>
        <source>Can&apos;t write the plan &quot;%1&quot;: %2.</source>
        <translation>Der Plan &quot;%1&quot; kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The plan &quot;%1&quot; is being run by another quorvane-cli (process %2 on %3).</source>
        <translation>Der Plan &quot;%1&quot; wird gerade von einem anderen quorvane-cli ausgeführt (Prozess %2 auf %3).</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) done in an earlier run of this plan.</source>
        <translation>
            <numerusform>%1 von %n Datei in einem früheren Lauf dieses Plans fertig.</numerusform>
            <numerusform>%1 von %n Dateien in einem früheren Lauf dieses Plans fertig.</numerusform>
        </translation>
    </message>
    <message>
        <source>Can&apos;t create the folder &quot;%1&quot; for the run&apos;s job log.</source>
        <translation>Der Ordner &quot;%1&quot; für das Auftragsprotokoll kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Can&apos;t write in the output folder &quot;%1&quot;: %2.</source>
        <translation>In den Ausgabeordner &quot;%1&quot; kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Nothing was converted.</source>
        <translation>Nichts wurde konvertiert.</translation>
    </message>
    <message>
        <source>Host %1 has no rsync, which copies the files to the hosts and back.</source>
        <translation>Rechner %1 hat kein rsync, das die Dateien zu den Rechnern und zurück kopiert.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) on %1, each copied to its host and back.</source>
        <translation>
            <numerusform>%n Datei auf %1, jeweils zu ihrem Rechner und zurück kopiert.</numerusform>
            <numerusform>%n Dateien auf %1, jeweils zu ihrem Rechner und zurück kopiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) on %1, in the folders they share.</source>
        <translation>
            <numerusform>%n Datei auf %1, in den Ordnern, die sie teilen.</numerusform>
            <numerusform>%n Dateien auf %1, in den Ordnern, die sie teilen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Can&apos;t write the run&apos;s job list in &quot;%1&quot;: %2.</source>
        <translation>Die Auftragsliste kann nicht in &quot;%1&quot; geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The host could not be reached or the connection was lost (ssh ended with status 255).</source>
        <translation>Der Rechner war nicht erreichbar oder die Verbindung ging verloren (ssh endete mit Status 255).</translation>
    </message>
    <message>
        <source>The job was ended by signal %1.</source>
        <translation>Der Auftrag wurde durch Signal %1 beendet.</translation>
    </message>
    <message>
        <source>The job ended with status %1.</source>
        <translation>Der Auftrag endete mit Status %1.</translation>
    </message>
    <message>
        <source>  on host %1</source>
        <translation>  auf Rechner %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) done · hosts in use: %2</source>
        <translation>
            <numerusform>%1 von %n Datei fertig · Rechner im Einsatz: %2</numerusform>
            <numerusform>%1 von %n Dateien fertig · Rechner im Einsatz: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>GNU Parallel ended with status %1.</source>
        <translation>GNU Parallel endete mit Status %1.</translation>
    </message>
    <message>
        <source>--hosts runs the files through GNU Parallel, which is not installed (Debian package &quot;parallel&quot;).</source>
        <translation>--hosts führt die Dateien mit GNU Parallel aus, das nicht installiert ist (Debian-Paket &quot;parallel&quot;).</translation>
    </message>
    <message>
        <source>Can&apos;t read the host file &quot;%1&quot;: %2.</source>
        <translation>Die Rechnerdatei &quot;%1&quot; kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Write the batch&apos;s plan to file (one line per file: input, output name decided now, the preset&apos;s values) and convert nothing; with --hosts, the plan to run or resume.</source>
        <translation>Den Plan des Stapels in Datei schreiben (eine Zeile je Datei: Eingabe, jetzt festgelegter Ausgabename, die Werte der Voreinstellung) und nichts konvertieren; mit --hosts der Plan, der ausgeführt oder fortgesetzt wird.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Convert the file of one plan line into exactly its output name.</source>
        <translation>Die Datei einer Planzeile genau unter ihren Ausgabenamen konvertieren.</translation>
    </message>
    <message>
        <source>line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Convert the Nth file of the plan (N, from 1, follows the plan&apos;s name).</source>
        <translation>Die N-te Datei des Plans konvertieren (N, ab 1, folgt dem Namen des Plans).</translation>
    </message>
    <message>
        <source>plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Convert the plan&apos;s files on the hosts of file (in GNU Parallel&apos;s sshloginfile form: one ssh login a line, &quot;:&quot; for this computer).</source>
        <translation>Die Dateien des Plans auf den Rechnern aus Datei konvertieren (im sshloginfile-Format von GNU Parallel: eine ssh-Anmeldung je Zeile, &quot;:&quot; für diesen Computer).</translation>
    </message>
    <message>
        <source>With --hosts: copy each input to its host and the output back, even where the hosts share the folders.</source>
        <translation>Mit --hosts: jede Eingabe zu ihrem Rechner und die Ausgabe zurück kopieren, auch wo die Rechner die Ordner teilen.</translation>
    </message>
    <message>
        <source>--%1 does not go with --plan, --run-job, --run-job-from, --hosts or --plan-status.</source>
        <translation>--%1 passt nicht zu --plan, --run-job, --run-job-from, --hosts oder --plan-status.</translation>
    </message>
    <message>
        <source>Give one of --plan FILE, --run-job LINE, [--plan-id ID] --run-job-from PLAN N, --hosts FILE --plan FILE (with --transfer to copy the files) or --plan-status PLAN.</source>
        <translation>Geben Sie eines von --plan DATEI, --run-job ZEILE, [--plan-id KENNUNG] --run-job-from PLAN N, --hosts DATEI --plan DATEI (mit --transfer, um die Dateien zu kopieren) oder --plan-status PLAN an.</translation>
    </message>
    <message>
        <source>A plan line holds its own destination, preset, output and overwrite choice: give none of those options with it.</source>
        <translation>Eine Planzeile enthält ihr eigenes Ziel, ihre Voreinstellung, Ausgabe und Überschreib-Wahl: geben Sie keine dieser Optionen dazu an.</translation>
    </message>
    <message>
        <source>--run-job takes one plan line and no files.</source>
        <translation>--run-job nimmt eine Planzeile und keine Dateien.</translation>
    </message>
    <message>
        <source>--run-job-from takes a plan and the number of one of its files.</source>
        <translation>--run-job-from nimmt einen Plan und die Nummer einer seiner Dateien.</translation>
    </message>
    <message>
        <source>--hosts needs --plan FILE: the plan it runs, and resumes when run again.</source>
        <translation>--hosts braucht --plan DATEI: den Plan, den es ausführt und beim erneuten Aufruf fortsetzt.</translation>
    </message>
    <message>
        <source>A plan needs --destination NAME --preset NAME --output DIR and the files.</source>
        <translation>Ein Plan braucht --destination NAME --preset NAME --output ORDNER und die Dateien.</translation>
    </message>
    <message>
        <source>Files go with --destination, --preset and --output.</source>
        <translation>Dateien gehören zu --destination, --preset und --output.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a plan: it is left as it is and no plan is written.</source>
        <translation>&quot;%1&quot; ist kein Plan: die Datei bleibt, wie sie ist, und kein Plan wird geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) planned in &quot;%1&quot; (plan id %2).</source>
        <translation>
            <numerusform>%n Datei in &quot;%1&quot; geplant (Plankennung %2).</numerusform>
            <numerusform>%n Dateien in &quot;%1&quot; geplant (Plankennung %2).</numerusform>
        </translation>
    </message>
    <message>
        <source>Tell which files of the plan are converted (their output there and whole): the plan&apos;s id, its number of files, the number converted and the files still to do as a Slurm array&apos;s indexes, as tab-separated records.</source>
        <translation>Angeben, welche Dateien des Plans umgewandelt sind (ihre Ausgabe vorhanden und vollständig): die Kennung des Plans, seine Zahl der Dateien, die Zahl der umgewandelten und die noch umzuwandelnden Dateien als Indizes eines Slurm-Arrays, als durch Tabulatoren getrennte Datensätze.</translation>
    </message>
    <message>
        <source>With --run-job-from: convert only when the plan is still the one of this id (as --plan and --plan-status tell it), so that a plan replaced or edited while its array runs is refused.</source>
        <translation>Mit --run-job-from: nur umwandeln, wenn der Plan noch der mit dieser Kennung ist (wie --plan und --plan-status sie nennen), damit ein Plan, der ersetzt oder bearbeitet wurde, während sein Array läuft, abgelehnt wird.</translation>
    </message>
    <message>
        <source>id</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>--plan-id takes the id that --plan or --plan-status told.</source>
        <translation>--plan-id nimmt die Kennung, die --plan oder --plan-status genannt hat.</translation>
    </message>
    <message>
        <source>--plan-status takes a plan and nothing else.</source>
        <translation>--plan-status nimmt einen Plan und sonst nichts.</translation>
    </message>
    <message>
        <source>Already converted: %1 is there and whole.</source>
        <translation>Bereits umgewandelt: %1 ist vorhanden und vollständig.</translation>
    </message>
    <message>
        <source>The plan &quot;%1&quot; is not the one submitted: its id is %2, not %3 (it was replaced or edited since). Nothing converted; see --plan-status.</source>
        <translation>Der Plan &quot;%1&quot; ist nicht der eingereichte: seine Kennung ist %2, nicht %3 (er wurde seither ersetzt oder bearbeitet). Nichts umgewandelt; siehe --plan-status.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) converted, %2 to do.</source>
        <translation>
            <numerusform>%1 von %n Datei umgewandelt, %2 umzuwandeln.</numerusform>
            <numerusform>%1 von %n Dateien umgewandelt, %2 umzuwandeln.</numerusform>
        </translation>
    </message>
    <message>
        <source>The host returned no output.</source>
        <translation>Der Rechner hat keine Ausgabe zurückgegeben.</translation>
    </message>
    <message>
        <source>The output name &quot;%1&quot; is the input&apos;s own; the converted file waits at &quot;%2&quot;.</source>
        <translation>Der Ausgabename &quot;%1&quot; ist der der Eingabe selbst; die konvertierte Datei wartet unter &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The output name &quot;%1&quot; is taken; the converted file waits at &quot;%2&quot;.</source>
        <translation>Der Ausgabename &quot;%1&quot; ist vergeben; die konvertierte Datei wartet unter &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The output can&apos;t be named &quot;%1&quot; (%2); the converted file waits at &quot;%3&quot;.</source>
        <translation>Die Ausgabe kann nicht &quot;%1&quot; heißen (%2); die konvertierte Datei wartet unter &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Not a plan line: %1.</source>
        <translation>Keine Planzeile: %1.</translation>
    </message>
    <message>
        <source>The plan &quot;%1&quot; has files 1 to %2, not &quot;%3&quot;.</source>
        <translation>Der Plan &quot;%1&quot; hat die Dateien 1 bis %2, nicht &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Can&apos;t write the job log &quot;%1&quot;: %2.</source>
        <translation>Das Auftragsprotokoll &quot;%1&quot; kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Can&apos;t write the run&apos;s host list &quot;%1&quot;: %2.</source>
        <translation>Die Rechnerliste des Laufs &quot;%1&quot; kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Host %1 did not answer within %2 seconds.</source>
        <translation>Rechner %1 hat nicht innerhalb von %2 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>Not taking part: %1.</source>
        <translation>Nicht beteiligt: %1.</translation>
    </message>
    <message>
        <source>The converted %1 did not come back from host %2, and is not counted as converted.</source>
        <translation>Das umgewandelte %1 kam von Rechner %2 nicht zurück und zählt nicht als umgewandelt.</translation>
    </message>
    <message>
        <source>The converted file could not be copied back.</source>
        <translation>Die umgewandelte Datei konnte nicht zurückkopiert werden.</translation>
    </message>
    <message>
        <source>No interrupted batch to resume.</source>
        <translation>Kein unterbrochener Stapel zum Fortsetzen.</translation>
    </message>
    <message>
        <source>Can&apos;t resume: %1.</source>
        <translation>Fortsetzen nicht möglich: %1.</translation>
    </message>
    <message>
        <source>%1 changed or went away since the batch began: skipped.</source>
        <translation>%1 wurde seit Beginn des Stapels geändert oder entfernt: übersprungen.</translation>
    </message>
    <message>
        <source>Convert what an interrupted batch (killed, crashed, the power lost) did not: the most recent one, or the one whose id is given after it (see --list-batches).</source>
        <translation>Konvertieren, was ein unterbrochener Stapel (beendet, abgestürzt, Stromausfall) nicht konvertiert hat: den jüngsten oder den, dessen ID danach angegeben ist (siehe --list-batches).</translation>
    </message>
    <message>
        <source>List the batches kept for resuming, one line each: id, state (interrupted, running or finished), files, files not converted and when it began, separated by tabs.</source>
        <translation>Die zum Fortsetzen aufbewahrten Stapel auflisten, je einer pro Zeile: ID, Zustand (interrupted, running oder finished), Dateien, nicht konvertierte Dateien und Beginn, durch Tabulatoren getrennt.</translation>
    </message>
    <message>
        <source>Give --resume [ID] or --list-batches, and nothing else.</source>
        <translation>Geben Sie --resume [ID] oder --list-batches an und sonst nichts.</translation>
    </message>
    <message>
        <source>The batch cannot be kept for resuming: %1.</source>
        <translation>Der Stapel kann nicht zum Fortsetzen aufbewahrt werden: %1.</translation>
    </message>
    <message>
        <source>Convert every video file in the folder and every one that arrives, each once its writing has ended and once across runs, until ended by SIGTERM or Ctrl+C (with --destination, --preset and --output; no files).</source>
        <translation>Jede Videodatei im Ordner und jede, die hinzukommt, konvertieren, jede erst nach dem Ende ihres Schreibens und über Neustarts hinweg nur einmal, bis SIGTERM oder Strg+C beendet (mit --destination, --preset und --output; ohne Dateien).</translation>
    </message>
    <message>
        <source>--watch goes with --destination, --preset and --output, without files.</source>
        <translation>--watch gehört zu --destination, --preset und --output, ohne Dateien.</translation>
    </message>
    <message>
        <source>--watch takes a folder, not &quot;%1&quot;.</source>
        <translation>--watch erwartet einen Ordner, nicht „%1“.</translation>
    </message>
    <message>
        <source>The watch folder&apos;s record &quot;%1&quot; cannot be written: %2</source>
        <translation>Die Aufzeichnung des überwachten Ordners „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made.</source>
        <translation>der Ordner kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already watched into &quot;%2&quot; by another quorvane-cli.</source>
        <translation>„%1“ wird bereits von einem anderen quorvane-cli nach „%2“ überwacht.</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>SettingsChoices</name>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Above normal</source>
        <translation>Höher als normal</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Below normal</source>
        <translation>Niedriger als normal</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Leerlauf</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>Nichts tun</translation>
    </message>
    <message>
        <source>Shut down</source>
        <translation>Herunterfahren</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Enter stand by</source>
        <translation>Bereitschaft</translation>
    </message>
    <message>
        <source>Process priority:</source>
        <translation>Prozesspriorität:</translation>
    </message>
    <message>
        <source>When done:</source>
        <translation>Danach:</translation>
    </message>
</context>
<context>
    <name>TimingText</name>
    <message>
        <source>less than a minute left</source>
        <translation>weniger als eine Minute übrig</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>etwa %1 Min. übrig</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>etwa %1 Std. übrig</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>etwa %1 Std. %2 Min. übrig</translation>
    </message>
    <message>
        <source>File %1 of %2 · %3 elapsed</source>
        <translation>Datei %1 von %2 · %3 vergangen</translation>
    </message>
</context>
<context>
    <name>UserPresets</name>
    <message>
        <source>Can&apos;t create the folder of %1.</source>
        <translation>Der Ordner von %1 kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Can&apos;t keep a copy of %1.</source>
        <translation>Von %1 kann keine Kopie behalten werden.</translation>
    </message>
    <message>
        <source>Failed to load your saved presets for &quot;%1&quot; (%2). The presets that come with the program can still be used.</source>
        <translation>Ihre gespeicherten Voreinstellungen für „%1“ konnten nicht geladen werden (%2). Die mitgelieferten Voreinstellungen können weiter verwendet werden.</translation>
    </message>
    <message>
        <source>Save as Preset</source>
        <translation>Als Voreinstellung speichern</translation>
    </message>
    <message>
        <source>Name of the new preset:</source>
        <translation>Name der neuen Voreinstellung:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the name of a preset that comes with the program. Please choose another name.</source>
        <translation>„%1“ ist der Name einer mitgelieferten Voreinstellung. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>A saved preset named &quot;%1&quot; already exists. Replace it?</source>
        <translation>Eine gespeicherte Voreinstellung namens „%1“ existiert bereits. Ersetzen?</translation>
    </message>
    <message>
        <source>The preset could not be saved. %1</source>
        <translation>Die Voreinstellung konnte nicht gespeichert werden. %1</translation>
    </message>
    <message>
        <source>Delete Preset</source>
        <translation>Voreinstellung löschen</translation>
    </message>
    <message>
        <source>Delete the saved preset &quot;%1&quot;?</source>
        <translation>Die gespeicherte Voreinstellung „%1“ löschen?</translation>
    </message>
    <message>
        <source>The preset could not be deleted. %1</source>
        <translation>Die Voreinstellung konnte nicht gelöscht werden. %1</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>A preset name can&apos;t hold line breaks, tabs or other control characters. Please choose another name.</source>
        <translation>Ein Name einer Voreinstellung kann keine Zeilenumbrüche, Tabulatoren oder anderen Steuerzeichen enthalten. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
</context>
<context>
    <name>PresetValues</name>
    <message>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>a number of frames a second</source>
        <translation>eine Zahl von Bildern pro Sekunde</translation>
    </message>
    <message>
        <source>a bit rate</source>
        <translation>eine Bitrate</translation>
    </message>
    <message>
        <source>an aspect ratio such as 16:9</source>
        <translation>ein Seitenverhältnis wie 16:9</translation>
    </message>
    <message>
        <source>a name of letters, digits, &apos;_&apos;, &apos;-&apos; and &apos;.&apos;</source>
        <translation>ein Name aus Buchstaben, Ziffern, „_“, „-“ und „.“</translation>
    </message>
</context>
<context>
    <name>BatchJournal</name>
    <message>
        <source>there is no batch %1</source>
        <translation>es gibt keinen Stapel %1</translation>
    </message>
    <message>
        <source>the folder %1 is not this user&apos;s own</source>
        <translation>der Ordner %1 gehört nicht allein diesem Benutzer</translation>
    </message>
    <message>
        <source>another program is converting the batch %1</source>
        <translation>ein anderes Programm konvertiert den Stapel %1</translation>
    </message>
    <message>
        <source>the batch %1 cannot be read</source>
        <translation>der Stapel %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the batch %1 has ended</source>
        <translation>der Stapel %1 ist beendet</translation>
    </message>
</context>
<context>
    <name>ResumeOffer</name>
    <message numerus="yes">
        <source>A batch begun %1 did not end: %2 of %n file(s) are not converted yet. Resume it now?</source>
        <translation>
            <numerusform>Ein am %1 begonnener Stapel wurde nicht beendet: %2 von %n Datei ist noch nicht konvertiert. Jetzt fortsetzen?</numerusform>
            <numerusform>Ein am %1 begonnener Stapel wurde nicht beendet: %2 von %n Dateien sind noch nicht konvertiert. Jetzt fortsetzen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Discard this batch? No keeps it, to be offered again at the next start.</source>
        <translation>Diesen Stapel verwerfen? Mit Nein bleibt er erhalten und wird beim nächsten Start wieder angeboten.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe anzeigen.</translation>
    </message>
</context>
<context>
    <name>ProgressShown</name>
    <message>
        <source>Initializing ...</source>
        <translation>Initialisierung ...</translation>
    </message>
</context>
</TS>
