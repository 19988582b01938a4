// The engine's test seam: a log of the engine calls made, with their
// arguments, the bytes of the records they pointed to after the call, and the
// result. Logging is off unless a test starts it, and then an engine call
// costs one relaxed load more than the call through its slot; while it is
// on, every call is appended under a small lock. Secrets never reach the log:
// password arguments and the password fields of records are masked.
// Replacing an operation is done through g_engineOps (gui_engine.h); a
// replacement receives the callbacks the caller passes and may call them.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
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

// Records whose bytes hold a secret (a password) have it overwritten with
// '*' in the copy that goes to the log; every other record is logged as it is.
template <class T>
void EngineScrubRecord(const T*, std::span<unsigned char>) {}
void EngineScrubRecord(const UserRow*, std::span<unsigned char> bytes);
void EngineScrubRecord(const UserConfig*, std::span<unsigned char> bytes);
void EngineScrubRecord(const NetConfig*, std::span<unsigned char> bytes);
void EngineScrubRecord(const EmailConfig*, std::span<unsigned char> bytes);
void EngineScrubRecord(const NetServiceConfig*, std::span<unsigned char> bytes);
void EngineScrubRecord(const IpChannelConfig*, std::span<unsigned char> bytes);

// How one argument is written in the log: numbers in decimal, texts as they
// are, a pointer to a number as the number it points to after the call (the
// first element of an array), records as the hex bytes they hold after the
// call, functions and untyped memory as "(ptr)", null as "(null)". A text
// buffer the engine writes into (char*) is "(out)": the engine may leave it
// as the caller gave it, without an end, and its size is not known here.
template <class T>
std::string EngineArgText(const T& value) {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return "(null)";
    } else if constexpr (std::is_same_v<V, char*>) {
        return value ? std::string("(out)") : std::string("(null)");
    } else if constexpr (std::is_same_v<V, const char*>) {
        return value ? std::string(value) : std::string("(null)");
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_pointer_v<V>) {
        using P = std::remove_cv_t<std::remove_pointer_t<V>>;
        if (!value) return "(null)";
        if constexpr (std::is_void_v<P> || std::is_function_v<P>) {
            return "(ptr)";
        } else if constexpr (std::is_integral_v<P>) {
            return std::to_string(static_cast<long long>(*value));
        } else {
            std::vector<unsigned char> bytes(sizeof(P));
            std::memcpy(bytes.data(), value, sizeof(P));
            EngineScrubRecord(static_cast<const P*>(nullptr), std::span<unsigned char>(bytes));
            std::string hex;
            hex.reserve(sizeof(P) * 2);
            char pair[3];
            for (unsigned char b : bytes) {
                std::snprintf(pair, sizeof pair, "%02x", b);
                hex += pair;
            }
            return hex;
        }
    } else {
        return "(value)";
    }
}

// How an argument that holds a secret is written: only whether it was given.
template <class T>
std::string EngineSecretText(const T& value) {
    if constexpr (std::is_pointer_v<std::remove_cv_t<T>>) return value ? "***" : "(null)";
    return "***";
}

inline constexpr size_t kEngineNoSecret = static_cast<size_t>(-1);

template <class... A>
std::vector<std::string> EngineArgTexts(const std::tuple<A...>& args, size_t secretArg) {
    std::vector<std::string> texts;
    texts.reserve(sizeof...(A));
    std::apply(
        [&](const auto&... a) {
            size_t i = 0;
            ((texts.push_back(i++ == secretArg ? EngineSecretText(a) : EngineArgText(a))), ...);
        },
        args);
    return texts;
}

template <class R>
long long EngineResultValue(const R& result) {
    if constexpr (std::is_pointer_v<R>)
        return static_cast<long long>(reinterpret_cast<intptr_t>(result));
    else
        return static_cast<long long>(result);
}

// Calls an operation through its slot and, when the log is on, records it
// with the argument at secretArg masked.
template <class R, class Fn, class... A>
R EngineInvokeMasked(const char* op, size_t secretArg, Fn fn, std::tuple<A...> args) {
    if (!g_engineCallLogOn.load(std::memory_order_relaxed)) return std::apply(fn, args);
    EngineCallRecord record;
    record.op = op;
    if constexpr (std::is_void_v<R>) {
        std::apply(fn, args);
        record.args = EngineArgTexts(args, secretArg);
        EngineCallLogAppend(std::move(record));
    } else {
        R result = std::apply(fn, args);
        record.result = EngineResultValue(result);
        record.args = EngineArgTexts(args, secretArg);
        EngineCallLogAppend(std::move(record));
        return result;
    }
}

// Calls an operation through its slot and, when the log is on, records it.
template <class R, class Fn, class... A>
R EngineInvoke(const char* op, Fn fn, std::tuple<A...> args) {
    return EngineInvokeMasked<R>(op, kEngineNoSecret, fn, std::move(args));
}
