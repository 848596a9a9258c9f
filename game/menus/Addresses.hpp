#pragma once
// The web addresses the game opens. They are fixed settings of the program, handed to the
// platform's open-address call as they stand: never built from outside input, never run through
// a shell.

#include <string>

namespace direcciones {

// Privacy policies of the outside parties the game meets (the phone stores and the social network
// of the developer's link), and the game's own.
inline constexpr const char* urlLink1 = "https://policies.google.com/privacy";
inline constexpr const char* urlLink2 = "https://www.apple.com/legal/privacy/";
inline constexpr const char* urlLink3 = "https://x.com/en/privacy";
inline constexpr const char* urlLink4 = "https://starwisp.studio/privacy";

// The developer's profile: first in the social network's own app, then on the web.
inline constexpr const char* urlTwitterApp = "twitter:///user?screen_name=starwispstudio";
inline constexpr const char* urlTwitterWeb = "https://x.com/starwispstudio";

// The game's page in the store of the phone.
inline std::string storeUrl(const std::string& applicationId) {
  return "market://details?id=" + applicationId;
}

}  // namespace direcciones
