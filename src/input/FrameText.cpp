// Frames as text. Only names that scripts can bind appear, so a recording reads like the
// bindings it feeds and can be written or edited by hand.
#include "input/FrameText.h"

#include "input/InputNames.h"

#include <charconv>
#include <limits>

namespace QvInput {

namespace {

constexpr std::string_view Inactive = "inactive";

// The frame's value for a cursor or wheel entry; null for the others.
template<class State>
auto numberOf(const InputName& entry, State& state) -> decltype(&state.wheel)
{
    // Only mode 0 owns a field; wheelu and wheeld get null, so formatFrame never writes them, and
    // parseToken rejects them before asking.
    if (entry.kind == InputKind::MouseWheel)
        return entry.code == 0 ? &state.wheel : nullptr; // wheelu and wheeld are views of it
    if (entry.kind != InputKind::MouseCursor)
        return nullptr;
    // A nonzero device marks client coordinates (mouse.x, mouse.y); code 0 is the horizontal axis.
    const bool client = entry.device != 0;
    if (entry.code == 0)
        return client ? &state.cursorX : &state.screenX;
    return client ? &state.cursorY : &state.screenY;
}

bool isHeld(const InputName& entry, const InputState& state)
{
    if (entry.kind == InputKind::Joystick)
        return (state.joysticks[static_cast<size_t>(entry.device)] >> entry.code) & 1;
    // Keys and mouse buttons share one bitset, indexed by their code.
    return (entry.kind == InputKind::Key || entry.kind == InputKind::MouseButton) && state.isDown(entry.code);
}

void hold(const InputName& entry, InputState& state)
{
    if (entry.kind == InputKind::Joystick)
        state.joysticks[static_cast<size_t>(entry.device)] |= static_cast<uint16_t>(1u << entry.code);
    else
        state.down.set(static_cast<size_t>(entry.code));
}

bool fail(std::string& error, std::string_view what, std::string_view token)
{
    error = std::string(what) + " '" + std::string(token) + "'";
    return false;
}

bool parseToken(std::string_view token, InputState& state, std::string& error)
{
    // Checked before the name lookup, since inactive is not in the name table.
    if (token == Inactive) {
        state.active = false;
        return true;
    }
    const size_t equals = token.find('=');
    // Without '=', substr with npos takes the whole token as the name.
    const std::string_view name = token.substr(0, equals);
    const InputName* entry = findInputName(name);
    if (!entry)
        return fail(error, "unknown input", token);
    if (entry->kind == InputKind::MouseWheel && entry->code != 0)
        return fail(error, "the wheel is written as mouse.wheel=N, not", token);
    int32_t* number = numberOf(*entry, state);
    if (equals == std::string_view::npos) {
        if (number)
            return fail(error, "a value is needed in", token);
        hold(*entry, state);
        return true;
    }
    if (!number)
        return fail(error, "no value can be given to", token);
    const std::string_view text = token.substr(equals + 1);
    int64_t value = 0;
    // Parsed as 64 bits and then range-checked: mouse.x=-5 is accepted, while mouse.x=3000000000,
    // mouse.x=12a (end short of the text) and mouse.x= (empty) all fail with the same message.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return fail(error, "not a 32-bit integer in", token);
    *number = static_cast<int32_t>(value);
    return true;
}

} // namespace

std::string formatFrame(const InputState& state)
{
    std::string line;
    auto add = [&line](std::string_view token) {
        if (!line.empty())
            line += ' ';
        line += token;
    };
    // Table order makes the line the same for a given state; entries that are not held and read 0
    // are left out because parseFrame reads every unnamed entry as 0.
    for (const InputName& entry : inputNames()) {
        if (isHeld(entry, state)) {
            add(entry.name);
        } else if (const int32_t* number = numberOf(entry, state); number && *number != 0) {
            add(entry.name);
            line += '=';
            line += std::to_string(*number);
        }
    }
    if (!state.active)
        add(Inactive);
    return line;
}

bool parseFrame(std::string_view line, InputState& state, std::string& error)
{
    // Starting from a default state means a line carries the whole frame; a repeated NAME=VALUE
    // keeps the last value, and naming a held input twice is harmless.
    state = InputState{};
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        // A token ends at the next blank or tab, or at the end of the line; runs of blanks are
        // skipped by the branch above.
        size_t end = line.find_first_of(" \t", at);
        if (end == std::string_view::npos)
            end = line.size();
        if (!parseToken(line.substr(at, end - at), state, error))
            return false;
        at = end;
    }
    return true;
}

} // namespace QvInput
