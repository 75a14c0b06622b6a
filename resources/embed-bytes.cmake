# Writes a C++ source that holds the bytes of one file and returns them from a
# function declared in a project header. Run at build time as
#
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<include path>
#         -DNAMESPACE=<namespace> -DFUNCTION=<name> -P embed-bytes.cmake
#
# The function has the signature std::span<const unsigned char> FUNCTION().
# Plain CMake is enough for the few hundred bytes of an icon, so the build needs
# neither a resource compiler nor xxd.

foreach(arg INPUT OUTPUT HEADER NAMESPACE FUNCTION)
  if(NOT DEFINED ${arg} OR "${${arg}}" STREQUAL "")
    message(FATAL_ERROR "embed-bytes: -D${arg}=... is missing")
  endif()
endforeach()

file(SIZE "${INPUT}" size)
if(size EQUAL 0)
  # A zero-length array is ill-formed, and an empty icon is a mistake anyway.
  message(FATAL_ERROR "embed-bytes: ${INPUT} is empty")
endif()

file(READ "${INPUT}" hex HEX)
# Twelve bytes a line keeps the generated file readable in a diff or debugger.
# CMake's regular expressions have no {n}, hence the repeated class.
string(REPEAT "[0-9a-f]" 24 line_of_hex)
string(REGEX REPLACE "(${line_of_hex})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
string(REGEX REPLACE ", \n" ",\n    " bytes "${bytes}")
string(REGEX REPLACE ",[ \n]*$" "," bytes "${bytes}")

get_filename_component(input_name "${INPUT}" NAME)
set(content "// Generated at build time by embed-bytes.cmake from ${input_name}. Do not edit.

#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {

constexpr unsigned char kBytes[] = {
    ${bytes}
};

// The reading above and the size below come from separate file queries, so a
// byte lost in the conversion stops the build.
static_assert(sizeof(kBytes) == ${size});

}  // namespace

std::span<const unsigned char> ${FUNCTION}() { return kBytes; }

}  // namespace ${NAMESPACE}
")

# Leaving an unchanged output alone spares a recompile when only the time
# stamp of the input moved.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${content}" @ONLY)
