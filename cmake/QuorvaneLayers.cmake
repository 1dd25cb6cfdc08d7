# The one rule that says which library a source file belongs to: a file whose path holds a
# gui/ folder is a window or widget helper (quorvane_gui); every other file of these folders is
# core logic (quorvane_core), which must build without QtWidgets and without QtGui's windows.
set(QUORVANE_LIBRARY_FOLDERS base settings app mainwindow engine probe plan preview presets platform)

# Sets out to TRUE when path belongs to quorvane_gui.
function(quorvane_is_gui_source path out)
    if(path MATCHES "/gui/")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Every .h/.cpp of the library folders below source_dir; the probe worker is a program of its own.
function(quorvane_library_sources source_dir out)
    set(patterns "")
    foreach(folder IN LISTS QUORVANE_LIBRARY_FOLDERS)
        list(APPEND patterns ${source_dir}/${folder}/*.cpp ${source_dir}/${folder}/*.h)
    endforeach()
    if(CMAKE_SCRIPT_MODE_FILE)
        file(GLOB_RECURSE sources ${patterns})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    endif()
    list(FILTER sources EXCLUDE REGEX "/probe/worker/")
    set(${out} ${sources} PARENT_SCOPE)
endfunction()
