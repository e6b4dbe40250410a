// IO.TextWriter: construction over a manager stream, close, and its script surface.
#include "io/ScTextWriter.h"

#include "io/Encoding.h"
#include "io/SuIO.h"
#include "io/TextFactory.h"

namespace Quorvantis {

// The base close runs while the writer is still held. Resetting first would leave the base nothing
// to close.
void ScTextWriter::close()
{
    SuTextWriter::close();
    m_writer.reset();
}

namespace {

using namespace Script;

// Reached after the pattern "s", "si" or "sii" matched.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const TypeInfo* type = typeOf<ScTextWriter>();
    // Slot 1 must be an instance this type can adopt. Otherwise the usual creation failure is
    // raised.
    if (!canConstruct(v, 1, type))
        return throwFailedCreateInstance(v);
    // Collects the path, option and encoding from the nargs arguments matched by the row's
    // pattern.
    const IOSupport::OpenArguments args = IOSupport::openArguments(v, nargs);
    const std::u16string& path = args.path;
    const int64_t option = args.options, encoding = args.encoding;
    // The encoder is checked first: opening the stream may already truncate the file.
    std::shared_ptr<QvIO::IEncoder> encoder = QvIO::createEncoder(static_cast<int>(encoding));
    std::shared_ptr<QvIO::IStreamWriter> writer =
        encoder ? QvIO::createStreamWriter(IOSupport::openOutput(path, option), encoder) : nullptr;
    // Both an unknown encoding and a stream that cannot be opened end here, with the create
    // message naming the path.
    if (!writer)
        return throwError(v, IOSupport::createFailedMessage(path));
    // The writer is attached to the instance in slot 1. Returning 0 leaves no result pushed.
    adoptInstance(v, 1, type, new ScTextWriter(std::move(writer)));
    return 0;
}

// Every row routes to construct. construct then reads as many arguments as the matched pattern
// held.
constexpr Member constructorRow(const char* pattern)
{
    return {Member::Kind::Constructor, "constructor", &construct, nullptr, pattern, -1,
            typeOf<ScTextWriter>()};
}

// close is bound to ScTextWriter's own version, so a script close also releases the writer. The
// other rows are the shared SuTextWriter methods.
const Member kMembers[] = {
    constructorRow("s"),
    constructorRow("si"),
    constructorRow("sii"),
    method<&ScTextWriter::close>("close"),
    method<&SuTextWriter::isClosed>("isClosed"),
    method<&SuTextWriter::isWritable>("isWritable"),
    method<&SuTextWriter::write>("write"),
    method<&SuTextWriter::writeCount>("write"),
    method<&SuTextWriter::writeRange>("write"),
    method<&SuTextWriter::writeLine>("writeLine"),
    method<&SuTextWriter::writeLineCount>("writeLine"),
    method<&SuTextWriter::writeLineRange>("writeLine"),
    method<&SuTextWriter::flush>("flush"),
};

const ClassSpec kClass = classSpec<ScTextWriter>("TextWriter", kMembers);

} // namespace

// Every call returns the same static spec.
const Script::ClassSpec& ScTextWriter::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
