# The hardening Debian builds its packages with: stack protection, checked string and memory
# calls, a read-only relocation table bound at start, and a position-independent program.
# The checked calls need the optimiser (glibc warns without it) and stand in the sanitizers'
# way, so the optimised builds without a sanitizer get them.
add_compile_options(-fstack-protector-strong)
if(NOT KB_SANITIZE AND NOT KB_FUZZ)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>"
                        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(-Wl,-z,relro,-z,now)
# Qt's headers ask for -fPIC (which it adds itself); a program linked from such objects is a
# position-independent executable once -pie is on its link line.
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
