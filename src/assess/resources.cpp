#include "assess/resources.h"
#include "embedded/assess.h"

namespace corvanta::assess::resources {

std::string_view numberExplanationText()
{
    return embedded::numberExplanationText();
}
std::string_view reportPageTemplate()
{
    return embedded::reportPageTemplate();
}
std::string_view scoreBoxTemplate()
{
    return embedded::scoreBoxTemplate();
}
std::string_view noteBoxTemplate()
{
    return embedded::noteBoxTemplate();
}
std::string_view attributePageTemplate()
{
    return embedded::attributePageTemplate();
}
std::string_view shortlistPageTemplate()
{
    return embedded::shortlistPageTemplate();
}
std::string_view attributeRowTemplate()
{
    return embedded::attributeRowTemplate();
}
std::string_view shortlistRowTemplate()
{
    return embedded::shortlistRowTemplate();
}
std::string_view okPage()
{
    return embedded::okPage();
}
std::string_view dictionaryStubPage()
{
    return embedded::dictionaryStubPage();
}
std::string_view addIconGif()
{
    return embedded::addIconGif();
}
std::string_view removeIconGif()
{
    return embedded::removeIconGif();
}

} // namespace corvanta::assess::resources
