# cmake -DIN=<file> -DOUT=<c++ file> -DNAME=<asset name> -DSYMBOL=<c identifier> -P embed_file.cmake
# Writes one asset as a byte array with its registration.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the initializer into lines of 32 bytes for the compiler's sake.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
"// Generated from ${NAME}; do not edit.\n"
"#include \"assets/assets.h\"\n"
"namespace {\n"
"alignas(8) const unsigned char data[${size} + 1] = {\n${bytes}0};\n"
"const gt::assets::Registration reg{\"${NAME}\", data, ${size}};\n"
"}  // namespace\n"
"namespace gt::assets { extern const Registration* const ${SYMBOL} = &reg; }\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
