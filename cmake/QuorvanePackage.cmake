# The installed layout (GNUInstallDirs): the executables in bin/, the encoder in a private
# libexec/quorvane/, the program folder's data in share/quorvane/, and the desktop entry,
# metainfo, icons, manual pages and shell completion in their shared places.
# `cpack -G DEB` makes a Debian package of it.
include(QuorvaneData)

install(TARGETS quorvane quorvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS encode quorvane_probe_worker RUNTIME DESTINATION ${QUORVANE_INSTALL_LIBEXECDIR})

quorvane_program_data(${PROJECT_SOURCE_DIR}/data program_data)
foreach(entry IN LISTS program_data)
    if(IS_DIRECTORY ${entry})
        install(DIRECTORY ${entry} DESTINATION ${QUORVANE_INSTALL_DATADIR} PATTERN "*.ts" EXCLUDE)
    else()
        install(FILES ${entry} DESTINATION ${QUORVANE_INSTALL_DATADIR})
    endif()
endforeach()
# The translations, and the template beside them for whoever adds a language to an installed
# copy.
install(FILES ${QUORVANE_TRANSLATION_TEMPLATE} ${QUORVANE_TRANSLATION_QM_FILES}
        DESTINATION ${QUORVANE_INSTALL_DATADIR}/translations)

set(shared_data ${PROJECT_SOURCE_DIR}/data/share)
install(DIRECTORY ${shared_data}/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR} PATTERN man EXCLUDE
        PATTERN systemd EXCLUDE)
# The watch folder's user unit, where the system's user units are.
install(FILES ${shared_data}/systemd/user/quorvane-watch@.service
        DESTINATION lib/systemd/user)

# Manual pages and the changelog install compressed, as man and Debian expect; -n leaves out the
# name and time, so the same sources give the same package.
find_program(QUORVANE_GZIP gzip REQUIRED)
set(compressed_dir ${CMAKE_BINARY_DIR}/compressed)
function(quorvane_compressed source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
        COMMAND ${QUORVANE_GZIP} -9 -n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${source}")
    set_property(GLOBAL APPEND PROPERTY QUORVANE_COMPRESSED ${output})
endfunction()
file(GLOB manual_pages CONFIGURE_DEPENDS ${shared_data}/man/man1/*.1)
foreach(page IN LISTS manual_pages)
    get_filename_component(name ${page} NAME)
    quorvane_compressed(${page} ${compressed_dir}/${name}.gz)
    install(FILES ${compressed_dir}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
quorvane_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${compressed_dir}/changelog.gz)
get_property(compressed_outputs GLOBAL PROPERTY QUORVANE_COMPRESSED)
add_custom_target(quorvane_compressed ALL DEPENDS ${compressed_outputs})

# The licence: the copyright file in Debian's form beside the changelog.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${compressed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvane)

set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_CONTACT "Quorvane developers <maintainers@quorvane.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.quorvane.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch video converter for phones, tablets, players and the web")
# Lines of the package's description stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Quorvane converts a list of video files for the device they are
meant for, with one of that device's presets, and shows the progress of the
whole batch. quorvane-cli converts with the same presets from scripts. All
media work is done by FFmpeg.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The Qt, C++ and FFmpeg libraries (the probe worker's) come from dpkg-shlibdeps; the encoder
# execs the system's FFmpeg; the video information's columns need a fixed-width face. Qt's
# own translations put its dialogs' buttons in the user's language.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# quorvane-cli --hosts: GNU Parallel runs the jobs over ssh and copies files by rsync.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel, openssh-client, rsync")
include(CPack)
