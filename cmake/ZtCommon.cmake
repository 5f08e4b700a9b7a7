# Common compile settings for every target of the project.
# CI builds turn warnings into errors (the Makefile sets this when CI=true); a local build only
# shows them, so a newer compiler's new warning does not stop anyone's work.
option(ZT_WERROR "Treat compiler warnings as errors" OFF)
if(ZT_WERROR)
  set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

add_library(zt_common INTERFACE)
target_compile_features(zt_common INTERFACE cxx_std_20)
target_compile_options(zt_common INTERFACE -Wall -Wextra)
# Every function in a section of its own, so that the program's link can gather the code an idle
# clock runs (src/app/idle-text.ld).
target_compile_options(zt_common INTERFACE -ffunction-sections)
target_compile_definitions(zt_common INTERFACE QT_NO_KEYWORDS)
target_include_directories(zt_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(ZT_SANITIZE)
  target_compile_options(zt_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
  target_link_options(zt_common INTERFACE -fsanitize=address,undefined)
endif()
if(ZT_BUILD_FUZZ)
  # Coverage for the fuzzers in every library; the fuzz targets link the fuzzer itself.
  # Undefined behaviour stops the run, wherever it happens, as a crash would.
  target_compile_options(zt_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zt_common INTERFACE -fsanitize=address,undefined)
endif()

# zt_module(NAME DEPS ... [UI_DEPS ...])
# Builds src/NAME/*.cpp into zt_NAME, which may link QtCore/QtGui but never QtWidgets, and
# every sub-folder of src/NAME (ui/, editor/) into zt_NAME_ui, which sits on top and may use
# widgets. New files are picked up by the glob, so a module needs no list of its sources.
# The global properties ZT_MODULES and ZT_UI_MODULES collect the libraries for the programs.
function(zt_module NAME)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${NAME})
  file(GLOB core_src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(core_src)
    add_library(zt_${NAME} STATIC ${core_src})
    target_link_libraries(zt_${NAME} PUBLIC zt_common ${ARG_DEPS})
  else()
    add_library(zt_${NAME} INTERFACE)
    target_link_libraries(zt_${NAME} INTERFACE zt_common ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZT_MODULES zt_${NAME})
  file(GLOB ui_src CONFIGURE_DEPENDS ${dir}/*/*.cpp ${dir}/*/*.h)
  if(ui_src)
    add_library(zt_${NAME}_ui STATIC ${ui_src})
    target_link_libraries(zt_${NAME}_ui PUBLIC zt_${NAME} Qt6::Widgets ${ARG_UI_DEPS})
  else()
    add_library(zt_${NAME}_ui INTERFACE)
    target_link_libraries(zt_${NAME}_ui INTERFACE zt_${NAME} Qt6::Widgets ${ARG_UI_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZT_UI_MODULES zt_${NAME}_ui)
endfunction()
