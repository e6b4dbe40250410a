// IO.TextReader: construction over a manager stream, and its script surface.
#include "io/ScTextReader.h"

#include "io/Encoding.h"
#include "io/SuIO.h"
#include "io/TextFactory.h"

namespace Quorvantis {

namespace {

using namespace Script;

// Reached after the pattern "s", "si" or "sii" matched.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    // Slot 1 must be an instance this type can adopt. Otherwise the usual creation failure is
    // raised.
    const TypeInfo* type = typeOf<ScTextReader>();
    if (!canConstruct(v, 1, type))
        return throwFailedCreateInstance(v);
    // Collects the path, option and encoding from the nargs arguments matched by the row's
    // pattern.
    const IOSupport::OpenArguments args = IOSupport::openArguments(v, nargs);
    const std::u16string& path = args.path;
    const int64_t option = args.options, encoding = args.encoding;
    // An unknown encoding gives no decoder, so the file is never opened. The script sees the same
    // read message as for a missing file.
    std::shared_ptr<QvIO::IDecoder> decoder = QvIO::createDecoder(static_cast<int>(encoding));
    std::shared_ptr<QvIO::IStreamReader> reader =
        decoder ? QvIO::createStreamReader(IOSupport::openInput(path, option), decoder) : nullptr;
    if (!reader)
        return throwError(v, IOSupport::readFailedMessage(path));
    // The reader is attached to the instance in slot 1. Returning 0 leaves no result pushed.
    adoptInstance(v, 1, type, new ScTextReader(std::move(reader)));
    return 0;
}

// Every row routes to construct. construct then reads as many arguments as the matched pattern
// held.
constexpr Member constructorRow(const char* pattern)
{
    return {Member::Kind::Constructor, "constructor", &construct, nullptr, pattern, -1,
            typeOf<ScTextReader>()};
}

// The three patterns make the option and the encoding optional, in that order.
const Member kMembers[] = {
    constructorRow("s"),
    constructorRow("si"),
    constructorRow("sii"),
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

const ClassSpec kClass = classSpec<ScTextReader>("TextReader", kMembers);

} // namespace

// Every call returns the same static spec.
const Script::ClassSpec& ScTextReader::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
