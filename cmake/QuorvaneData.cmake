# data/ holds the program folder's files (product information, Profiles/, style.qss, help page,
# icons) and, in data/share/, what installs to the system's shared places (desktop entry,
# metainfo, hicolor icons, manual pages, shell completion), laid out as under share/.

# Sets out to the top-level entries of data_dir that make up the program folder.
function(quorvane_program_data data_dir out)
    if(CMAKE_SCRIPT_MODE_FILE)
        file(GLOB entries LIST_DIRECTORIES true "${data_dir}/*")
    else()
        file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS "${data_dir}/*")
    endif()
    list(REMOVE_ITEM entries "${data_dir}/share")
    set(${out} ${entries} PARENT_SCOPE)
endfunction()

# Script mode: copies the program folder's data from DATA_DIR into PROGRAM_DIR.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    quorvane_program_data("${DATA_DIR}" entries)
    # Translations arrive as the build's .qm files, not as their sources.
    file(COPY ${entries} DESTINATION "${PROGRAM_DIR}" PATTERN "*.ts" EXCLUDE)
endif()
