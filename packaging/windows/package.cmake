# The Windows program folder and its package. `cmake --install` puts in one folder what the
# program needs to run on a Windows without Qt or MinGW:
#   kestrelbar.exe, Qt6Core/Gui/Widgets.dll, platforms/qwindows.dll,
#   styles/qwindowsvistastyle.dll, the MinGW runtime DLLs, help/index.html and its pictures.
# Qt looks for its plugins beside the program, so the folder runs from anywhere.
# The target package-windows stages that folder as package/Kestrelbar and makes from it
#   kestrelbar-<version>-setup.exe  (NSIS, packaging/windows/installer.nsi)
#   kestrelbar-<version>-windows.zip
# in the build folder.

install(TARGETS kestrelbar RUNTIME DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/help)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION help)
endif()

foreach(module Core Gui Widgets)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# Qt's own dialog texts in Japanese, where the program looks for them beside itself.
if(EXISTS "${CMAKE_BINARY_DIR}/translations/qtbase_ja.qm")
    install(FILES "${CMAKE_BINARY_DIR}/translations/qtbase_ja.qm" DESTINATION translations)
endif()

# The compiler's own runtime. A cross compiler names where it keeps each DLL; a native MSYS2
# one keeps them beside itself.
get_filename_component(kb_compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE kb_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${kb_runtime}" OR NOT EXISTS "${kb_runtime}")
        find_file(kb_runtime_${dll} ${dll} HINTS ${kb_compiler_dir} NO_CACHE
                  NO_CMAKE_FIND_ROOT_PATH)
        set(kb_runtime ${kb_runtime_${dll}})
    endif()
    if(NOT kb_runtime)
        message(FATAL_ERROR "The MinGW runtime ${dll} was not found beside ${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(kb_runtime "${kb_runtime}" REALPATH)
    install(FILES ${kb_runtime} DESTINATION .)
endforeach()

# With --strip the DLLs lose their symbols too (the MinGW runtime's libstdc++ is 24 MB with
# them, 2 MB without); their export tables stay.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            file(GLOB_RECURSE kb_dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
            foreach(dll IN LISTS kb_dlls)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
                                RESULT_VARIABLE stripped)
                if(NOT stripped EQUAL 0)
                    message(FATAL_ERROR \"could not strip \${dll}\")
                endif()
            endforeach()
        endif()")
endif()

find_program(KB_MAKENSIS makensis)
if(KB_MAKENSIS)
    set(kb_package ${CMAKE_BINARY_DIR}/package)
    set(kb_stage ${kb_package}/Kestrelbar)
    set(kb_setup ${CMAKE_BINARY_DIR}/kestrelbar-${PROJECT_VERSION}-setup.exe)
    set(kb_zip ${CMAKE_BINARY_DIR}/kestrelbar-${PROJECT_VERSION}-windows.zip)
    add_custom_target(package-windows
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${kb_package}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${kb_stage} --strip
        COMMAND ${CMAKE_COMMAND} -DKB_STAGE=${kb_stage} -DKB_FILES=${kb_package}/files.nsh
                -DKB_UNFILES=${kb_package}/unfiles.nsh -DKB_DEFINES=${kb_package}/defines.nsh
                -P ${PROJECT_SOURCE_DIR}/packaging/windows/nsis_file_lists.cmake
        COMMAND ${KB_MAKENSIS} -V2 -DKB_VERSION=${PROJECT_VERSION}
                -DKB_FILES=${kb_package}/files.nsh -DKB_UNFILES=${kb_package}/unfiles.nsh
                -DKB_DEFINES=${kb_package}/defines.nsh
                -DKB_ICON=${PROJECT_SOURCE_DIR}/resources/icons/kestrelbar.ico
                -DKB_OUTFILE=${kb_setup} ${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi
        COMMAND ${CMAKE_COMMAND} -E rm -f ${kb_zip}
        COMMAND ${CMAKE_COMMAND} -E chdir ${kb_package}
                ${CMAKE_COMMAND} -E tar cf ${kb_zip} --format=zip Kestrelbar
        DEPENDS kestrelbar
        BYPRODUCTS ${kb_setup} ${kb_zip}
        COMMENT "Packaging kestrelbar.exe: installer and zip"
        VERBATIM)
else()
    message(STATUS "makensis not found: no package-windows target (Debian: nsis)")
endif()
