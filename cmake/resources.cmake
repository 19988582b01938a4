# The program and the tests read "../res/..." from their working directory,
# and the program writes into what it reads (a language change goes back
# into the main configuration file). Neither runs on the checkout's res/:
# each runs over a copy of its own in the build tree, made file by file and
# refreshed when a source file changes (a file the program rewrote is newer
# than its source and stays as the program left it until the source
# changes):
#   the program (./run.sh, the soak): <build>/bin over <build>/res;
#   the test programs:                <build>/tests/bin over <build>/tests/res,
# so that what the program writes never meets a test that reads. The
# configuration files also go, untouched, into <res>/conf/factory/. The raw
# bitmap fonts are rendered into both (tools/CMakeLists.txt); they never lie
# in the checkout.
#
# A target that runs from <build>/bin depends on `resources`, a test program
# on `test_resources`.
set(SVT_RUN_DIR ${PROJECT_BINARY_DIR}/bin)
set(SVT_RES_DIR ${PROJECT_BINARY_DIR}/res)
set(SVT_TEST_RUN_DIR ${PROJECT_BINARY_DIR}/tests/bin)
set(SVT_TEST_RES_DIR ${PROJECT_BINARY_DIR}/tests/res)

file(GLOB_RECURSE svt_res_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/res
     ${PROJECT_SOURCE_DIR}/res/*)
# Left out: git's own files, and raw fonts an older build wrote into the
# checkout (the copies' are rendered by their own rule).
list(FILTER svt_res_sources EXCLUDE REGEX "(^|/)\\.gitignore$")
list(FILTER svt_res_sources EXCLUDE REGEX "^font/.*\\.bin$")

# A custom target `name` that copies res/ into `dir` and makes `run_dir`.
# One process copies the whole folder at every build (a process per file
# cost some 100 s of processor time a tree), each file only when its copy is
# missing or older than its source (cmake/copy_res.cmake). The configuration
# files go once more, as they ship, into conf/factory/: the program writes
# into its copies, and restoring the defaults reads the shipped values back
# from these, which it never writes.
list(JOIN svt_res_sources "\n" svt_res_lines)
file(WRITE ${PROJECT_BINARY_DIR}/res_files.txt "${svt_res_lines}\n")
function(svt_add_res_copy name dir run_dir)
  file(MAKE_DIRECTORY ${run_dir} ${dir}/font)
  add_custom_target(${name}
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/res -DDST=${dir}
            -DLIST=${PROJECT_BINARY_DIR}/res_files.txt
            -DFACTORY=conf/1024x768.cfg|conf/720x576.cfg
            -P ${PROJECT_SOURCE_DIR}/cmake/copy_res.cmake
    VERBATIM)
endfunction()

# The raw bitmap fonts (tools/CMakeLists.txt renders them; the font tests
# compare what is drawn with their sources): source under SVT_FONT_DIR,
# charset, cell width and height, file in res/font/. The ideographs come
# from faces drawn for their size, the 12- and 16-pixel strikes of
# WenQuanYi Bitmap Song (xfonts-wqy): scaled down from an outline to these
# sizes, their thin strokes fall between the pixel centres and are lost.
set(SVT_FONT_DIR /usr/share/fonts)
set(SVT_RAW_FONTS
  "truetype/dejavu/DejaVuSansMono.ttf ISO8859-1 8 16 fixed-8x16-iso8859-1.bin"
  "truetype/dejavu/DejaVuSansMono.ttf ISO8859-1 6 12 fixed-6x12-iso8859-1.bin"
  "X11/misc/wenquanyi_12pt.pcf GB2312-0 16 16 song-16x16-gb2312.bin"
  "X11/misc/wenquanyi_9pt.pcf GB2312-0 12 12 song-12x12-gb2312.bin")

svt_add_res_copy(resources ${SVT_RES_DIR} ${SVT_RUN_DIR})
svt_add_res_copy(test_resources ${SVT_TEST_RES_DIR} ${SVT_TEST_RUN_DIR})
