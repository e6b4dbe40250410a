# Converts one built-in script from UTF-8 to code page 932 and writes it as a C++ byte array.
# Called by the build with -DICONV= -DID= -DINPUT= -DOUTPUT=; any character that code page 932
# cannot hold fails the build instead of being replaced.
execute_process(
  COMMAND ${ICONV} -f UTF-8 -t CP932 ${INPUT}
  OUTPUT_FILE ${OUTPUT}.cp932
  ERROR_VARIABLE error
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.cp932)
  message(FATAL_ERROR "built-in script ${INPUT} cannot be converted to code page 932: ${error}")
endif()

file(READ ${OUTPUT}.cp932 hex HEX)
file(REMOVE ${OUTPUT}.cp932)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  set(bytes "0")
  set(size 0)
else()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Break the array into lines of 16 bytes so the generated file stays readable.
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  math(EXPR size "${hex_length} / 2")
endif()

get_filename_component(source_name ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
"// Generated from src/script/builtin/${source_name}: built-in script ${ID}, code page 932.
#include <span>

namespace Quorvantis {

namespace {
const unsigned char data[] = {
    ${bytes}
};
}

std::span<const unsigned char> builtinScript${ID}()
{
    return {data, ${size}};
}

} // namespace Quorvantis
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
