// Feeds arbitrary text to the reader of the serializer's text form, as a save file edited by
// anyone would be. Whatever it accepts must be written again by the serializer (or refused
// as NaN) and that text read back in turn.
#include "script/SuDeserializer.h"
#include "script/SuSerializer.h"

#include <squirrel.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

HSQUIRRELVM machine()
{
    static HSQUIRRELVM v = sq_open(1024);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    HSQUIRRELVM v = machine();
    const SQInteger top = sq_gettop(v);
    Quorvantis::SuDeserializer reader;
    if (reader.read(v, std::string_view(reinterpret_cast<const char*>(data), size))) {
        Quorvantis::SuSerializer writer;
        const Quorvantis::SuSerializer::Result result = writer.write(v, -1);
        if (result == Quorvantis::SuSerializer::Result::Written) {
            Quorvantis::SuDeserializer again;
            if (!again.read(v, writer.text()))
                std::abort();  // something the serializer wrote did not read back
        } else if (result != Quorvantis::SuSerializer::Result::NotANumber) {
            std::abort();  // the reader made a value the writer cannot write
        }
    }
    sq_settop(v, top);
    return 0;
}
