/*
 * Fixes how lenient the JSON reader is: values convert between text and numbers, while absent keys
 * and malformed text give missing nodes instead of throwing. Each test parses a literal and walks
 * the tree through operator[], which accepts keys and positions. Failed conversions are remembered
 * on the document, so a flag read from the root reports what happened on a child.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/json/JSON.h"

using namespace platform;

TEST(Json, AccessorTable) {
  JSONNode root = JSON::Parse(R"({
    "int": 12, "neg": -3, "str_int": "42", "dec": 10.50, "str_dec": "2.5", "exp": 1e3,
    "pic": null, "word": "abc", "yes": true, "str_true": "True", "empty": "", "big": 3000000000,
    "whole_dec": "10.0", "padded": " 7 "
  })");
  ASSERT_TRUE(root.parsed());
  struct Case {
    const char* key;
    std::string value;
    int asInt;
    bool intOk;
    double asDouble;
    bool isNull;
  };
  // AsInt accepts any text whose value is whole and fits an int, so "1e3" gives 1000 and "10.0"
  // gives 10. It does not truncate: 10.50 yields 0 with ok false, and so does 3000000000, which
  // exceeds 2147483647.
  Case cases[] = {
      {"int", "12", 12, true, 12, false},
      {"neg", "-3", -3, true, -3, false},
      {"str_int", "42", 42, true, 42, false},
      {"dec", "10.50", 0, false, 10.5, false},  // the lexeme as sent
      {"str_dec", "2.5", 0, false, 2.5, false},
      {"exp", "1e3", 1000, true, 1000, false},
      {"whole_dec", "10.0", 10, true, 10, false},
      {"padded", " 7 ", 7, true, 7, false},
      {"pic", "null", 0, false, 0, true},
      {"word", "abc", 0, false, 0, false},
      {"empty", "", 0, false, 0, false},
      {"big", "3000000000", 0, false, 3e9, false},  // outside int32
      {"missing", "", 0, false, 0, false},
  };
  for (auto& c : cases) {
    JSONNode n = root[c.key];
    // Starts out true, so a false afterwards can only have been written by AsInt.
    bool ok = true;
    EXPECT_EQ(n.Value(), c.value) << c.key;
    EXPECT_EQ(n.AsInt(&ok), c.asInt) << c.key;
    EXPECT_EQ(ok, c.intOk) << c.key;
    EXPECT_DOUBLE_EQ(n.AsDouble(), c.asDouble) << c.key;
    // A JSON null and an absent key differ: the first reads as "null" and is null, the second
    // reads as empty text and is not.
    EXPECT_EQ(n.IsNull(), c.isNull) << c.key;
  }
  EXPECT_EQ(root["big"].AsLong(), 3000000000LL);
  EXPECT_FLOAT_EQ(root["str_dec"].AsFloat(), 2.5f);
  EXPECT_TRUE(root["yes"].AsBool());
  EXPECT_TRUE(root["str_true"].AsBool());
  EXPECT_TRUE(root["int"].AsBool());
  EXPECT_FALSE(root.HasKey("missing"));
  EXPECT_TRUE(root.HasKey("pic"));  // present, though null
}

TEST(Json, ConversionFailureIsReportableOnTheDocument) {
  JSONNode root = JSON::Parse(R"({"a":"1","b":"x"})");
  root["a"].AsInt();
  EXPECT_FALSE(root.ConversionFailed());
  EXPECT_EQ(root["b"].TryInt(), std::nullopt);
  EXPECT_FALSE(root.ConversionFailed());  // Try* leaves the flag alone
  EXPECT_EQ(root["b"].AsInt(), 0);
  // The flag stays set until it is cleared, so a caller can read many fields and check once at the
  // end.
  EXPECT_TRUE(root.ConversionFailed());
  root.ClearConversionFailed();
  EXPECT_FALSE(root.ConversionFailed());
}

TEST(Json, TreeByKeyAndPositionAndMissingChains) {
  JSONNode root = JSON::Parse(R"({"status":"success","row":[{"id":1,"name":"A"},{"id":2,"name":"B"}],"e":{}})");
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"status", "row", "e"}));
  JSONNode rows = root["row"];
  ASSERT_TRUE(rows.IsArray());
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows[1]["name"].Value(), "B");
  // Positions follow the order of the keys in the text, so root[1] is "row".
  EXPECT_EQ(root[1][0]["id"].AsInt(), 1);  // objects by position too
  EXPECT_EQ(root.KeyAt(1), "row");
  // nothing past the end, below a leaf or under a missing key throws
  EXPECT_TRUE(rows[2].IsMissing());
  EXPECT_TRUE(rows[-1].IsMissing());
  EXPECT_TRUE(root["status"]["x"][3].IsMissing());
  EXPECT_EQ(root["nope"]["deeper"].Count(), 0);
  EXPECT_EQ(root["e"].Count(), 0);
  EXPECT_TRUE(root["e"].IsObject());
  // Compares two printed forms rather than the source text, which leaves the printer free to
  // choose its spacing.
  EXPECT_EQ(JSON::Parse(root.ToString()).ToString(), root.ToString());
}

TEST(Json, MalformedTextGivesAnEmptyNode) {
  const char* bad[] = {"", "   ", "{", "{\"a\":}", "<html>502 Bad Gateway</html>", "{\"a\":1} trailing",
                       "[1,2,", "\"\xff\xfe\"", "nul"};
  for (const char* text : bad) {
    JSONNode n = JSON::Parse(text);
    EXPECT_FALSE(n.parsed()) << text;
    EXPECT_TRUE(n.IsMissing()) << text;
    EXPECT_EQ(n["status"].Value(), "") << text;
  }
  // Nesting this deep must be refused without exhausting the call stack, as a parser that recursed
  // for each bracket could.
  std::string deep(100000, '[');
  EXPECT_TRUE(JSON::Parse(deep).IsMissing());
  EXPECT_TRUE(JSONNode()["x"][0].IsMissing());  // a default node is empty too
}

TEST(Json, StringsAreUnescapedAndTopLevelScalarsParse) {
  JSONNode n = JSON::Parse(R"({"t":"a\"b\\c\u20b9\n"})");
  EXPECT_EQ(n["t"].Value(), "a\"b\\c₹\n");
  EXPECT_EQ(JSON::Parse("5").AsInt(), 5);
  // The number keeps its original text; passing through a double would lose the trailing zeros.
  EXPECT_EQ(JSON::Parse("-0.000").Value(), "-0.000");
}
