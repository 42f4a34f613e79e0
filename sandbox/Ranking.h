#pragma once
// The runner's ranking server and a reverse-geocoding service, as the sandbox
// serves them beside the game server (they share nothing with it):
//
//   POST base + "ranking/post_score"       table, idUser, name, avatar, score, country, win, lose, fail
//   POST base + "ranking/country_ranking"  table, limit, country
//   GET  base + "maps/api/geocode/json?latlng=LAT,LNG"
//
// The board starts from a few seeded runners per country and keeps each
// device's best score while the server runs. Device identifiers are never
// answered back nor logged.
#include <httplib.h>

namespace arena::sandbox {

void AddRankingRoutes(httplib::Server& server);

}  // namespace arena::sandbox
