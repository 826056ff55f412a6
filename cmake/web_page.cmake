# The browser build's page: sideslip.js and sideslip.wasm, the packed files (sideslip.data:
# the fonts and the scenarios), and the page itself from web/, all in the build folder.
set(SIDESLIP_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(SIDESLIP_WEB_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansCondensed-Bold.ttf)
set(web_packed)
foreach(font ${SIDESLIP_WEB_FONTS})
    # Packed under the same path as on the desktop, so the renderer's font lookup is the same.
    if(EXISTS ${SIDESLIP_WEB_FONT_DIR}/${font})
        list(APPEND web_packed
            "SHELL:--preload-file ${SIDESLIP_WEB_FONT_DIR}/${font}@${SIDESLIP_WEB_FONT_DIR}/${font}")
    elseif(font STREQUAL "DejaVuSans.ttf")
        message(FATAL_ERROR "${SIDESLIP_WEB_FONT_DIR}/${font} is missing (fonts-dejavu-core)")
    endif()
endforeach()
# Scenarios play in the page with ?script=NAME.
list(APPEND web_packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scenarios@/scenarios")

file(GLOB SIDESLIP_WEB_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.scenario
    ${CMAKE_SOURCE_DIR}/tests/scenarios/files/*)
set_property(TARGET sideslip APPEND PROPERTY LINK_DEPENDS
    ${SIDESLIP_WEB_SCENARIOS} ${CMAKE_SOURCE_DIR}/web/module.js)

target_link_options(sideslip PRIVATE
    -sENVIRONMENT=web
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    # The page's hooks; the heap's own for handing a chosen file's bytes in.
    "-sEXPORTED_FUNCTIONS=['_main','_sideslip_page_back','_sideslip_page_focus',\
'_sideslip_page_query','_sideslip_page_file_chosen','_malloc','_free']"
    # What SDL2's browser code calls from JavaScript (its sound resumes on the first input).
    # (Listed in a file: their names start with a $, which the shell would read.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/module.js"
    ${web_packed})
set_target_properties(sideslip PROPERTIES SUFFIX ".js")

# The page's own files sit beside the module.
file(GLOB SIDESLIP_WEB_PAGE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/page.js)
set(web_page_outputs)
foreach(file ${SIDESLIP_WEB_PAGE_FILES})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${CMAKE_BINARY_DIR}/${name}
        DEPENDS ${file})
    list(APPEND web_page_outputs ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(sideslip_web_page ALL DEPENDS ${web_page_outputs})
