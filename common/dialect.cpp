/*
 * Finds a dialect from a file name's extension by checking every kDialects row's extension list.
 * It also builds a declaration line by putting a name and a size into a row's declaration form.
 */
#include "common/dialect.h"

namespace korvex {

std::optional<Dialect> dialectOfFileName(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, so "out.d/logo" has no extension, and
    // neither does a name without a dot.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(fileName.substr(dot));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    std::optional<Dialect> found;
    for (const DialectTraits& d : kDialects)
        forEachExtension(d.outputExtensions, [&](std::string_view listed) {
            if (listed == extension)
                found = d.dialect;
        });
    return found;
}

std::u16string declarationOf(std::u16string_view form, std::u16string_view name, std::u16string_view size)
{
    constexpr std::u16string_view kName = u"NAME";
    constexpr std::u16string_view kSize = u"SIZE";
    std::u16string line;
    line.reserve(form.size() + name.size() + size.size());
    // NAME is tried before SIZE at each position, and the text put in is never scanned again, so a
    // name holding "SIZE" stays as it is; "const NAME [SIZE] = {" with logo and 8 gives "const
    // logo [8] = {".
    for (std::size_t i = 0; i < form.size();) {
        const std::u16string_view rest = form.substr(i);
        if (rest.starts_with(kName)) {
            line.append(name);
            i += kName.size();
        } else if (rest.starts_with(kSize)) {
            line.append(size);
            i += kSize.size();
        } else {
            line.push_back(form[i]);
            ++i;
        }
    }
    return line;
}

} // namespace korvex
