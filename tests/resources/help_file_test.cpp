// The help file beside the program: it opens at the anchor the screens' Help command names, and
// every link inside it leads to an anchor it has.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

TEST(HelpFileTest, TheScreensAnchorAndEveryLinkedAnchorExist) {
    std::ifstream file(PURSA_HELP_FILE);
    ASSERT_TRUE(file) << PURSA_HELP_FILE;
    std::stringstream text;
    text << file.rdbuf();
    const std::string html = text.str();

    std::set<std::string> anchors;
    const std::regex name(R"re(<a name="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), name); it != std::sregex_iterator(); ++it)
        anchors.insert((*it)[1]);
    EXPECT_TRUE(anchors.count("Main_Contents")) << "the Help command opens file:OrvikPursa.htm#Main_Contents";

    const std::regex link(R"re(href="#([^"]+)")re");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_TRUE(anchors.count((*it)[1])) << (*it)[1];
    EXPECT_GT(links, 0);
}
