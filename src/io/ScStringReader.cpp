// IO.StringReader: construction over a copy of the text, and its script surface.
#include "io/ScStringReader.h"

#include "io/TextFactory.h"

namespace Quorvantis {

// Wraps the string reader that the text factory makes over the text. It returns null when the
// factory gives none.
std::unique_ptr<ScStringReader> ScStringReader::create(const std::u16string& text)
{
    std::shared_ptr<QvIO::IStringReader> reader = QvIO::createStringReader(text);
    if (!reader)
        return nullptr;
    return std::make_unique<ScStringReader>(std::move(reader));
}

namespace {

using namespace Script;

// All reading methods come from SuTextReader, as in IO.TextReader. Both read and readLines appear
// twice, once without a count and once with one.
const Member kMembers[] = {
    constructor<&ScStringReader::create>("s"),
    method<&SuTextReader::close>("close"),
    method<&SuTextReader::isClosed>("isClosed"),
    method<&SuTextReader::isReadable>("isReadable"),
    method<&SuTextReader::read>("read"),
    method<&SuTextReader::readCount>("read"),
    method<&SuTextReader::readLine>("readLine"),
    method<&SuTextReader::readAll>("readAll"),
    method<&SuTextReader::readLines>("readLines"),
    method<&SuTextReader::readLinesCount>("readLines"),
};

const ClassSpec kClass = classSpec<ScStringReader>("StringReader", kMembers);

} // namespace

// Every call returns the same static spec.
const Script::ClassSpec& ScStringReader::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
