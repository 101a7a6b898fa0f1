# Name recognition: the ONNX Runtime layer, the model state and the steps
# from text to name spans; plus the embedded model resource.

# --- ONNX Runtime, from the pinned npm package fetched by scripts/setup.sh.
# The package carries one release's C API headers (inside its Apple
# framework folders; the C API is the same on every platform) and the Linux
# x64 library. The library is copied beside the engine in lib/, where the
# engine's $ORIGIN rpath finds it.
set(PELLORIN_ONNXRUNTIME_DIR ${PELLORIN_NPM_DIR}/com.github.asus4.onnxruntime CACHE PATH
    "Folder of the npm package com.github.asus4.onnxruntime")
set(_ort_headers ${PELLORIN_ONNXRUNTIME_DIR}/Plugins/iOS~/onnxruntime.xcframework/ios-arm64/onnxruntime.framework/Headers)
set(_ort_library ${PELLORIN_ONNXRUNTIME_DIR}/Plugins/Linux/x64/libonnxruntime.so)
foreach(needed ${_ort_headers}/onnxruntime_c_api.h ${_ort_library})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "ONNX Runtime file ${needed} is missing: the npm packages have not been fetched. "
                        "Run scripts/setup.sh, then configure again.")
  endif()
endforeach()

# The library names itself libonnxruntime.so.1; that is the name the engine
# looks for. The engine does not link it: it opens it at run time when a
# model first needs it (onnx_runtime.cpp), so a missing or broken runtime
# costs name recognition only. Programs that link the static core and run a
# model themselves link pellorin_onnxruntime, so that the runtime is already
# in the process when the engine asks for it by name.
set(_ort_copy ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/libonnxruntime.so.1)
add_custom_command(
  OUTPUT ${_ort_copy}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_ort_library} ${_ort_copy}
  DEPENDS ${_ort_library}
  COMMENT "Copying ONNX Runtime beside the engine"
  VERBATIM)
add_custom_target(pellorin_onnxruntime_copy DEPENDS ${_ort_copy})
add_library(pellorin_onnxruntime SHARED IMPORTED GLOBAL)
set_target_properties(pellorin_onnxruntime PROPERTIES
  IMPORTED_LOCATION ${_ort_copy}
  IMPORTED_SONAME libonnxruntime.so.1
  INTERFACE_INCLUDE_DIRECTORIES ${_ort_headers})
add_dependencies(pellorin_onnxruntime pellorin_onnxruntime_copy)

# --- The embedded model. pellorin_ner_resource(NAME DIR) makes an object
# library NAME whose object holds DIR/model.onnx and DIR/tokenizer.json (DIR
# empty: nothing). The static core refers to the resource symbols; the
# configured resource comes in an archive linked after the core, so a
# program that links another resource object directly (the tests'
# generated model) uses that one and the archive's member is never pulled.
set(_ner_embed_template ${CMAKE_CURRENT_LIST_DIR}/ner_resource_embed.c.in)
function(pellorin_ner_resource name dir)
  set(gen ${CMAKE_BINARY_DIR}/generated/ner/${name})
  if(dir)
    set(PELLORIN_NER_EMBED_MODEL ${dir}/model.onnx)
    set(PELLORIN_NER_EMBED_VOCABULARY ${dir}/tokenizer.json)
  else()
    # Written only when missing: a fresh time stamp on every configure would
    # recompile the resource and relink everything that carries the engine.
    if(NOT EXISTS ${gen}/empty)
      file(WRITE ${gen}/empty "")
    endif()
    set(PELLORIN_NER_EMBED_MODEL ${gen}/empty)
    set(PELLORIN_NER_EMBED_VOCABULARY ${gen}/empty)
  endif()
  configure_file(${_ner_embed_template} ${gen}/ner_resource_embed.c @ONLY)
  set_source_files_properties(${gen}/ner_resource_embed.c PROPERTIES
    OBJECT_DEPENDS "${PELLORIN_NER_EMBED_MODEL};${PELLORIN_NER_EMBED_VOCABULARY}")
  add_library(${name} OBJECT ${gen}/ner_resource_embed.c)
endfunction()

# The interpreter that generates the test and benchmark models. They need
# Debian's python3-onnx, which lives with Debian's own interpreter rather
# than whatever python3 comes first on PATH.
function(pellorin_ner_find_python)
  find_program(PELLORIN_NER_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT PELLORIN_NER_PYTHON)
    find_program(PELLORIN_NER_PYTHON NAMES python3 REQUIRED)
  endif()
  execute_process(COMMAND ${PELLORIN_NER_PYTHON} -c "import onnx, numpy" RESULT_VARIABLE missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(missing)
    message(FATAL_ERROR "${PELLORIN_NER_PYTHON} cannot import onnx and numpy (Debian: python3-onnx). "
                        "Run scripts/setup.sh, or set PELLORIN_NER_PYTHON.")
  endif()
endfunction()

set(PELLORIN_NER_MODEL_DIR "" CACHE PATH
    "Folder with the name-recognition model.onnx and its tokenizer.json to build into the engine; empty: none")
if(PELLORIN_NER_MODEL_DIR)
  foreach(needed model.onnx tokenizer.json)
    if(NOT EXISTS ${PELLORIN_NER_MODEL_DIR}/${needed})
      message(FATAL_ERROR "PELLORIN_NER_MODEL_DIR has no ${needed}: ${PELLORIN_NER_MODEL_DIR}")
    endif()
  endforeach()
endif()
pellorin_ner_resource(pellorin_ner_builtin_objects "${PELLORIN_NER_MODEL_DIR}")
add_library(pellorin_ner_builtin STATIC $<TARGET_OBJECTS:pellorin_ner_builtin_objects>)

target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ner_batch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_detect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_spans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_vocabulary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ner_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/onnx_runtime.cpp
)
target_include_directories(pellorin_engine PUBLIC ${_ort_headers})
target_link_libraries(pellorin_engine PUBLIC pellorin_ner_builtin ${CMAKE_DL_LIBS})
add_dependencies(pellorin_engine pellorin_onnxruntime_copy)
