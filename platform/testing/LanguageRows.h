#pragma once
// LanguageRows: the two data rows, "French" then "English", of a test that runs once per
// language, in a column of the given name holding what the code under test takes for
// each language. Call it from a _data() function.

#include <QtTest>

namespace platform::testing {

template <typename T>
void AddLanguageRows(const char* column, const T& french, const T& english)
{
    QTest::addColumn<T>(column);
    QTest::newRow("French") << french;
    QTest::newRow("English") << english;
}

} // namespace platform::testing
