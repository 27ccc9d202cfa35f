# Writes OUTPUT, a C++ source holding the bytes of the compiled catalogue INPUT as
# kEnglishCatalogue / kEnglishCatalogueSize.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from po/en.po at build time; do not edit.\n"
  "extern const unsigned char kEnglishCatalogue[];\n"
  "extern const unsigned long kEnglishCatalogueSize;\n"
  "const unsigned char kEnglishCatalogue[] = {\n${bytes}\n};\n"
  "const unsigned long kEnglishCatalogueSize = ${size};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
