# Turns the editable content sources (resources/) into the stored formats the app
# reads at run time, in ${STORYSTAGE_RESOURCES}. The generator is built from tools/contentgen.
file(GLOB_RECURSE CONTENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
file(GLOB CONTENTGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/contentgen/*.cpp)
set(FONT_SOURCE /usr/share/fonts/truetype/andika/Andika-Regular.ttf)
set(FONT_BOLD_SOURCE /usr/share/fonts/truetype/andika/Andika-Bold.ttf)

if(CONTENTGEN_SOURCES)
  add_executable(storystage_contentgen ${CONTENTGEN_SOURCES})
  target_link_libraries(storystage_contentgen PRIVATE storystage_core)
  add_custom_command(
    OUTPUT ${STORYSTAGE_RESOURCES}/.stamp
    COMMAND storystage_contentgen ${CMAKE_SOURCE_DIR}/resources ${STORYSTAGE_RESOURCES}
    COMMAND ${CMAKE_COMMAND} -E copy ${FONT_SOURCE} ${STORYSTAGE_RESOURCES}/Fonts/Andika-Regular.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${FONT_BOLD_SOURCE} ${STORYSTAGE_RESOURCES}/Fonts/Andika-Bold.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/NOTICES.txt ${STORYSTAGE_RESOURCES}/NOTICES.txt
    COMMAND ${CMAKE_COMMAND} -E touch ${STORYSTAGE_RESOURCES}/.stamp
    DEPENDS storystage_contentgen ${CONTENT_SOURCES}
    COMMENT "Generating built-in content")
else()
  add_custom_command(
    OUTPUT ${STORYSTAGE_RESOURCES}/.stamp
    COMMAND ${CMAKE_COMMAND} -E copy ${FONT_SOURCE} ${STORYSTAGE_RESOURCES}/Fonts/Andika-Regular.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${FONT_BOLD_SOURCE} ${STORYSTAGE_RESOURCES}/Fonts/Andika-Bold.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/NOTICES.txt ${STORYSTAGE_RESOURCES}/NOTICES.txt
    COMMAND ${CMAKE_COMMAND} -E touch ${STORYSTAGE_RESOURCES}/.stamp
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/NOTICES.txt
    COMMENT "Copying fonts")
endif()
add_custom_target(storystage_content ALL DEPENDS ${STORYSTAGE_RESOURCES}/.stamp)
