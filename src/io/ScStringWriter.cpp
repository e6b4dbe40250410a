// IO.StringWriter: construction, the accumulated text, and its script surface.
#include "io/ScStringWriter.h"

#include "io/TextFactory.h"

namespace Quorvantis {

// Wraps a new string writer from the text factory, or returns null when the factory gives none.
std::unique_ptr<ScStringWriter> ScStringWriter::create()
{
    std::shared_ptr<QvIO::IStringWriter> writer = QvIO::createStringWriter();
    if (!writer)
        return nullptr;
    return std::make_unique<ScStringWriter>(std::move(writer));
}

namespace {

using namespace Script;

// The constructor takes no arguments. write and writeLine each appear three times, for their
// plain, count and range forms. close is the base one, so the string writer is kept and getString
// still answers after close.
const Member kMembers[] = {
    constructor<&ScStringWriter::create>(""),
    method<&SuTextWriter::close>("close"),
    method<&SuTextWriter::isClosed>("isClosed"),
    method<&SuTextWriter::isWritable>("isWritable"),
    method<&SuTextWriter::write>("write"),
    method<&SuTextWriter::writeCount>("write"),
    method<&SuTextWriter::writeRange>("write"),
    method<&SuTextWriter::writeLine>("writeLine"),
    method<&SuTextWriter::writeLineCount>("writeLine"),
    method<&SuTextWriter::writeLineRange>("writeLine"),
    method<&SuTextWriter::flush>("flush"),
    method<&ScStringWriter::getString>("getString"),
};

const ClassSpec kClass = classSpec<ScStringWriter>("StringWriter", kMembers);

} // namespace

// Every call returns the same static spec.
const Script::ClassSpec& ScStringWriter::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
