// An exception that nothing caught, as the C++ run time of Linux tells it on
// standard error before it aborts: its type, and what() of a std::exception.
// The page hands it what Emscripten's throw threw (web/run.cpp): the
// object's address, and its type. Linked into the programs that may catch
// exceptions, the ones that may throw them.
#include "console/output_stream.h"

#include <cstddef>
#include <cstring>
#include <emscripten.h>
#include <exception>
#include <typeinfo>

// Emscripten's own test of a catch clause's type against a thrown one, which
// adjusts the object's address to the base class caught.
extern "C" int __cxa_can_catch(const std::type_info* caught, const std::type_info* thrown, void** object);
// std::exception's type, which the layer, built without RTTI, names by its symbol.
extern const std::type_info exception_type asm("_ZTISt9exception");

namespace pcdialoge {
namespace {

// A type's name as Linux's run time writes it, from its mangled name: the
// types a program throws (a class, in namespaces or std, a built-in type,
// pointers and const); anything else (templates among them) stays mangled.
class TypeName {
public:
    explicit TypeName(const char* mangled) : at_(mangled)
    {
        if (!type() || *at_ != '\0')
            size_ = 0;
    }
    bool empty() const { return size_ == 0; }
    const char* text() const { return text_; }
    std::size_t size() const { return size_; }

private:
    bool type()
    {
        if (*at_ == 'P' || *at_ == 'K') {
            const char suffix = *at_++;
            return type() && append(suffix == 'P' ? "*" : " const");
        }
        if (*at_ == 'N') {
            ++at_;
            for (bool first = true; *at_ != 'E'; first = false)
                if (!(first || append("::")) || !name_part(first))
                    return false;
            ++at_;
            return true;
        }
        return built_in() || name_part(true);
    }
    // A namespace's or class's name, or std:: first.
    bool name_part(bool first)
    {
        if (first && at_[0] == 'S' && at_[1] == 't') {
            at_ += 2;
            return append("std::") && name_part(false);
        }
        std::size_t length = 0;
        while (*at_ >= '0' && *at_ <= '9')
            length = length * 10 + static_cast<std::size_t>(*at_++ - '0');
        if (length == 0 || std::strlen(at_) < length)
            return false;
        at_ += length;
        return append(at_ - length, length);
    }
    bool built_in()
    {
        static constexpr const char* names[][2] = {
            {"b", "bool"}, {"c", "char"}, {"a", "signed char"}, {"h", "unsigned char"}, {"s", "short"},
            {"t", "unsigned short"}, {"i", "int"}, {"j", "unsigned int"}, {"l", "long"}, {"m", "unsigned long"},
            {"x", "long long"}, {"y", "unsigned long long"}, {"f", "float"}, {"d", "double"},
            {"e", "long double"}, {"w", "wchar_t"}, {"v", "void"},
        };
        for (const auto& [code, name] : names)
            if (*at_ == code[0]) {
                ++at_;
                return append(name);
            }
        return false;
    }
    bool append(const char* text) { return append(text, std::strlen(text)); }
    bool append(const char* text, std::size_t n)
    {
        if (n > sizeof text_ - size_)
            return false;
        std::memcpy(text_ + size_, text, n);
        size_ += n;
        return true;
    }

    const char* at_;
    char text_[256];
    std::size_t size_ = 0;
};

void tell(const char* text)
{
    output_stream.put_text(text, std::strlen(text));
}

} // namespace
} // namespace pcdialoge

// Called by the page for what nothing caught (see the constructor below).
extern "C" EMSCRIPTEN_KEEPALIVE void pcdialoge_tell_uncaught(void* object, const std::type_info* type)
{
    using namespace pcdialoge;
    tell("terminate called after throwing an instance of '");
    const TypeName name(type->name());
    if (name.empty())
        tell(type->name());
    else
        output_stream.put_text(name.text(), name.size());
    tell("'\n");
    if (__cxa_can_catch(&exception_type, type, &object)) {
        tell("  what():  ");
        tell(static_cast<const std::exception*>(object)->what());
        tell("\n");
    }
    output_stream.end_insertion();
}

EM_JS(void, page_tell_uncaught_exceptions, (), {
    Module.pcdialogeRun.tellUncaught = fault => {
        if (typeof fault === 'number')
            Module._pcdialoge_tell_uncaught(fault, new ExceptionInfo(fault).get_type());
    };
});

// After the layer has taken the page's call of main (web/run.cpp), before the
// program's own constructors.
[[gnu::constructor(102)]] static void tell_uncaught_exceptions()
{
    page_tell_uncaught_exceptions();
}
