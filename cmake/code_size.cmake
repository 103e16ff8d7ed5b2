# The bar stays resident all day and runs a little code at a time: every optimised build
# (Release, RelWithDebInfo, and a distribution's own flags with no build type) is built for
# size. At -O3 the program's code took 600 KB, nearly all of it resident from the start; at -Os
# it takes 360 KB, with no difference in how fast the windows come or a program starts. The
# later -Os wins over any -O the build type or the distribution's flags put before it.
if(NOT KB_SANITIZE AND NOT KB_FUZZ)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-Os>")
endif()
