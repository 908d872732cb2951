// The embedded texts and images of the assessment pages, byte for byte as
// stored in data/assess/ (GBK templates, GIF icons).
#pragma once

#include <string_view>

namespace corvanta::assess::resources {

std::string_view numberExplanationText();
std::string_view reportPageTemplate();
std::string_view scoreBoxTemplate();
std::string_view noteBoxTemplate();
std::string_view attributePageTemplate();
std::string_view shortlistPageTemplate();
std::string_view attributeRowTemplate();
std::string_view shortlistRowTemplate();
std::string_view okPage();
std::string_view dictionaryStubPage();
std::string_view addIconGif();
std::string_view removeIconGif();

} // namespace corvanta::assess::resources
