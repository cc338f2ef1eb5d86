# kalvor_embed(<target> <name> <file>)
# Links the bytes of <file> into <target> and gives a header "resources/<name>.hpp" that declares
#   std::span<const unsigned char> resource_<name>();
# The bytes are followed by one NUL that the span leaves out, so a text resource is also a C string.
function(kalvor_embed target name file)
  get_filename_component(file "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed/${target}")
  set(sym "kalvor_resource_${name}")
  file(WRITE "${out}/${name}.S.tmp"
"    .section .rodata.${sym},\"a\",@progbits
    .global ${sym}_begin
    .global ${sym}_end
    .balign 16
${sym}_begin:
    .incbin \"${file}\"
${sym}_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
  file(WRITE "${out}/resources/${name}.hpp.tmp"
"#pragma once
#include <span>
extern \"C\" const unsigned char ${sym}_begin[];
extern \"C\" const unsigned char ${sym}_end[];
inline std::span<const unsigned char> resource_${name}() {
    return {${sym}_begin, static_cast<std::size_t>(${sym}_end - ${sym}_begin)};
}
")
  configure_file("${out}/${name}.S.tmp" "${out}/${name}.S" COPYONLY)
  configure_file("${out}/resources/${name}.hpp.tmp" "${out}/resources/${name}.hpp" COPYONLY)
  # .incbin is not seen by dependency scanning: name the file so a change rebuilds it.
  set_source_files_properties("${out}/${name}.S" PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE "${out}/${name}.S")
  target_include_directories(${target} PUBLIC "${out}")
endfunction()
