# Writes the installer's file lists from the staged program folder, so the installer holds
# what `cmake --install` staged and the uninstaller removes exactly that.
#   cmake -DKB_STAGE=<folder> -DKB_FILES=<out> -DKB_UNFILES=<out> -DKB_DEFINES=<out>
#         -P nsis_file_lists.cmake
# KB_DEFINES receives KB_SIZE_KB, the folder's size in KiB for the Add/Remove Programs entry.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${KB_STAGE}" "${KB_STAGE}/*")
list(SORT files)

set(install "")
set(uninstall "")
set(folders "")
set(current "-")
set(bytes 0)
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" target "${file}")
    if(NOT folder STREQUAL current)
        set(current "${folder}")
        if(folder STREQUAL "")
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        else()
            string(REPLACE "/" "\\" win_folder "${folder}")
            string(APPEND install "SetOutPath \"$INSTDIR\\${win_folder}\"\n")
            # Every folder on the way down, so the uninstaller can remove the empty ones.
            set(part "${folder}")
            while(NOT part STREQUAL "")
                list(APPEND folders "${part}")
                get_filename_component(part "${part}" DIRECTORY)
            endwhile()
        endif()
    endif()
    string(APPEND install "File \"${KB_STAGE}/${file}\"\n")
    # A file still in use (a running bar) goes at the next restart instead of staying behind.
    string(APPEND uninstall "Delete /REBOOTOK \"$INSTDIR\\${target}\"\n")
    file(SIZE "${KB_STAGE}/${file}" size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()

# Deepest folder first: a folder is removed only when it is empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" win_folder "${folder}")
    string(APPEND uninstall "RMDir \"$INSTDIR\\${win_folder}\"\n")
endforeach()

math(EXPR kib "(${bytes} + 1023) / 1024")
file(WRITE "${KB_FILES}" "${install}")
file(WRITE "${KB_UNFILES}" "${uninstall}")
file(WRITE "${KB_DEFINES}" "!define KB_SIZE_KB ${kib}\n")
