# gt_embed_assets(<target> <assets folder>): compiles every file under the
# folder into <target>; the program finds them by their path relative to that
# folder ("pictures/map.jpg"). Both front ends and the core use this one way.
function(gt_embed_assets target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*")
  list(FILTER files EXCLUDE REGEX "(^|/)(README|\\.)")
  list(SORT files)
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(symbols "")
  set(sources "")
  foreach(rel IN LISTS files)
    string(MAKE_C_IDENTIFIER "asset_${rel}" sym)
    set(out "${outdir}/${sym}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -DIN=${dir}/${rel} -DOUT=${out} -DNAME=${rel} -DSYMBOL=${sym}
              -P ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
      DEPENDS "${dir}/${rel}" ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
      COMMENT "Embedding ${rel}"
      VERBATIM)
    list(APPEND sources "${out}")
    list(APPEND symbols "${sym}")
  endforeach()
  # The index of every embedded asset.
  set(index "// Generated; do not edit.\n#include \"assets/assets.h\"\nnamespace gt::assets {\n")
  foreach(sym IN LISTS symbols)
    string(APPEND index "extern const Registration* const ${sym};\n")
  endforeach()
  # Declared extern first: a const array at namespace scope would otherwise
  # be private to this file, and assets.cpp could not find it.
  string(APPEND index "extern const Registration* const kAll[];\n")
  string(APPEND index "const Registration* const kAll[] = {\n")
  foreach(sym IN LISTS symbols)
    string(APPEND index "    ${sym},\n")
  endforeach()
  string(APPEND index "    nullptr};\n}  // namespace gt::assets\n")
  file(CONFIGURE OUTPUT "${outdir}/index.cpp" CONTENT "${index}")
  target_sources(${target} PRIVATE ${sources} "${outdir}/index.cpp")
endfunction()
