// The engine's test seam: a log of the engine calls made, with their
// arguments, the bytes of the records they pointed to after the call, and the
// result. Logging is off unless a test starts it; then every call is
// appended under a small lock. Replacing an operation is done through
// g_engineOps (gui_engine.h).
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "gui_engine.h"

struct EngineCallRecord {
    std::string op;                 // "EngineGetAbility"
    std::vector<std::string> args;  // one text per argument
    long long result = 0;           // 0 for operations without a result
};

void EngineCallLogStart();  // clears the log and starts recording
void EngineCallLogStop();
std::vector<EngineCallRecord> EngineCallLogTake();  // the calls so far; clears

extern std::atomic<bool> g_engineCallLogOn;
void EngineCallLogAppend(EngineCallRecord record);

// How one argument is written in the log: numbers in decimal, texts as they
// are, records as the hex bytes they hold after the call, null as "(null)".
template <class T>
std::string EngineArgText(const T& value) {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return "(null)";
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string("(null)");
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_pointer_v<V>) {
        using P = std::remove_cv_t<std::remove_pointer_t<V>>;
        if (!value) return "(null)";
        if constexpr (std::is_void_v<P> || std::is_function_v<P>) {
            return "(ptr)";
        } else {
            std::string hex;
            const auto* bytes = reinterpret_cast<const unsigned char*>(value);
            hex.reserve(sizeof(P) * 2);
            char pair[3];
            for (size_t i = 0; i < sizeof(P); ++i) {
                std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
                hex += pair;
            }
            return hex;
        }
    } else {
        return "(value)";
    }
}

// Calls an operation through its slot and, when the log is on, records it.
template <class R, class Fn, class... A>
R EngineInvoke(const char* op, Fn fn, std::tuple<A...> args) {
    if (!g_engineCallLogOn.load(std::memory_order_relaxed)) return std::apply(fn, args);
    EngineCallRecord record;
    record.op = op;
    if constexpr (std::is_void_v<R>) {
        std::apply(fn, args);
    } else {
        R result = std::apply(fn, args);
        record.result = static_cast<long long>(result);
        std::apply([&](const auto&... a) { (record.args.push_back(EngineArgText(a)), ...); }, args);
        EngineCallLogAppend(std::move(record));
        return result;
    }
    std::apply([&](const auto&... a) { (record.args.push_back(EngineArgText(a)), ...); }, args);
    EngineCallLogAppend(std::move(record));
}
