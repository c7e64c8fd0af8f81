# The program's icon: one SVG of our own, installed as it is and rendered at
# build time (rsvg-convert, Debian's librsvg2-bin) into the PNG sizes desktops
# look for, so the PNGs can never drift from the drawing.
set(TRESSIL_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/tressil-client.svg)
set(TRESSIL_ICON_SIZES 16 24 32 48 64 128 256)

# tressil_add_icons(<target>): renders the PNGs, gives them to <target> as the
# Qt resources under ":/icon" (one file per size) and installs the icons into
# the hicolor theme under the application's id.
function(tressil_add_icons target)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    set(pngs)
    foreach(size IN LISTS TRESSIL_ICON_SIZES)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
            COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                    ${TRESSIL_ICON_SVG}
            DEPENDS ${TRESSIL_ICON_SVG}
            COMMENT "Rendering the ${size}x${size} icon")
        list(APPEND pngs ${png})
        install(FILES ${png}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${TRESSIL_APP_ID}.png)
    endforeach()
    install(FILES ${TRESSIL_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${TRESSIL_APP_ID}.svg)
    qt_add_resources(${target} tressil_icon PREFIX /icon BASE ${CMAKE_CURRENT_BINARY_DIR}/icon
                     FILES ${pngs})
endfunction()
