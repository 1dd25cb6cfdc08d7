# Fails when a core source (anything that is not a window, the dialog wrapper, the start-up
# that creates windows or the widget seams) includes QtWidgets or QtGui headers.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(bad "")
foreach(src IN LISTS sources)
    get_filename_component(name "${src}" NAME)
    if(name MATCHES "^frm" OR name MATCHES "^clsCommonDialog" OR name MATCHES "^modMain\\."
       OR src MATCHES "/platform/gui/" OR src MATCHES "/app/main\\.cpp$"
       OR src MATCHES "/encoder/" OR src MATCHES "/cli/")
        continue()
    endif()
    file(STRINGS "${src}" includes REGEX "#include[ \t]*[<\"](QtWidgets|QtGui|Q(Widget|Dialog|MainWindow|MessageBox|Application|GuiApplication|PushButton|ComboBox|Label|Pixmap|Icon|Image|Color|DesktopServices|Clipboard|Screen|Window|FileDialog))[>/\"]")
    if(includes)
        list(APPEND bad "${src}: ${includes}")
    endif()
endforeach()
if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "core sources reach the window layer:\n${text}")
endif()
message(STATUS "core layer is free of QtWidgets and QtGui")
