#pragma once
// The fixed addresses the panel opens, and opening one: asked of the application
// first, and left alone when no installed application takes it.

#include <string_view>

namespace nivora::panel {

inline constexpr std::string_view kDiscussionGroupLink =
    "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=680420017&card_type=group&source=qrcode";
inline constexpr std::string_view kTutorialLink = "https://nivora.dev/tutorial/advanced";

struct PackageSource {
    const char* label;
    std::string_view link;
};
inline constexpr PackageSource kPackageSources[] = {
    {"Nivora 官方源: https://repo.nivora.dev", "https://repo.nivora.dev"},
    {"Nivora 备用源: https://mirror.nivora.dev", "https://mirror.nivora.dev"},
};

void openLink(std::string_view link);

} // namespace nivora::panel
