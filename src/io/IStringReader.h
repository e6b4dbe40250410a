// Text reader over an in-memory copy of a wide string.
#pragma once

#include "io/IReader.h"

namespace QvIO {

class IStringReader : public IReader {};

} // namespace QvIO
