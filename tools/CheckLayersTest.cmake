# The include-direction check itself: on small trees under the real folder list of
# src/README.md, an include up the list passes and one down it fails. Run as
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P tools/CheckLayersTest.cmake
if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "SOURCE_DIR and WORK_DIR must be set")
endif()

# One case: `file` includes `include`; `expect` is PASS or FAIL.
function(check_case name file include expect)
  set(tree "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(COPY "${SOURCE_DIR}/src/README.md" DESTINATION "${tree}/src")
  file(WRITE "${tree}/src/${file}" "#include \"${include}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/tools/CheckLayers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "PASS" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: src/${file} including \"${include}\" was refused:\n${out}")
  elseif(expect STREQUAL "FAIL" AND (result EQUAL 0 OR NOT out MATCHES "src/${file}"))
    message(SEND_ERROR "${name}: src/${file} including \"${include}\" was let through:\n${out}")
  endif()
endfunction()

check_case(up_staging_to_code staging/SceneEditor.cpp code/CodeEditor.h PASS)
check_case(up_library_to_staging library/AssetBrowser.cpp staging/SceneEditor.h PASS)
check_case(up_code_to_playback code/CodeEditor.cpp playback/StoryPlayer.h PASS)
check_case(down_staging_to_library staging/SceneEditor.cpp library/AssetBrowser.h FAIL)
check_case(down_code_to_staging code/CodeEditor.cpp staging/SceneEditor.h FAIL)
check_case(down_code_to_library code/CodeEditor.cpp library/StoryEditor.h FAIL)
check_case(down_feature_to_content library/TrashMenu.cpp content/TrashTemplate.h FAIL)
check_case(down_engine_to_data engine/Engine.cpp data/DataManager.h FAIL)
check_case(outside_the_list data/DataManager.cpp nowhere/Thing.h FAIL)
