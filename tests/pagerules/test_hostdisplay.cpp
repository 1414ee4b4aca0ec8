#include "pagerules/hostdisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(HostDisplay, LookAlikeHostsShowInTheirAsciiForm)
{
    const struct
    {
        const char *address, *languages, *shown;
    } rows[] = {
        // Plain ASCII and addresses without a host name stay as they are.
        {"http://Example.COM/a?b#c", "en:C", "http://Example.COM/a?b#c"},
        {"http://127.0.0.1:8080/x", "en:C", "http://127.0.0.1:8080/x"},
        {"http://[::1]:80/", "en:C", "http://[::1]:80/"},
        {"about:blank", "en:C", "about:blank"},
        {"not an address: аррӏе.com", "en:C", "not an address: аррӏе.com"},
        // Whole-script imitations of Latin names, whoever reads them.
        {"https://аррӏе.com/", "en:C", "https://xn--80ak6aa92e.com/"},
        {"https://аррӏе.com/", "ru:en", "https://xn--80ak6aa92e.com/"},
        {"https://xn--80ak6aa92e.com/", "ru", "https://xn--80ak6aa92e.com/"},
        {"http://ορο.com/", "el", "http://xn--0xaaf.com/"},
        // Mixed scripts in one label.
        {"http://pаypal.com/", "ru:en", "http://xn--pypal-4ve.com/"},
        {"http://xn--pypal-4ve.com/", "ru:en", "http://xn--pypal-4ve.com/"},
        // Single-script names of the user's languages; the rest byte for byte.
        {"http://café.fr/", "fr_FR.UTF-8:fr:C", "http://café.fr/"},
        {"http://user:pw@xn--caf-dma.fr:8443/p?q=é#f", "fr", "http://café.fr:8443/p?q=é#f"},
        {"http://пример.рф/", "ru_RU.UTF-8:ru:en", "http://пример.рф/"},
        {"http://пример.рф/", "en:C", "http://xn--e1afmkfd.xn--p1ai/"},
        {"http://xn--e1afmkfd.xn--p1ai/", "uk", "http://пример.рф/"},
        {"http://例え.テスト/", "ja:en", "http://例え.テスト/"},
        {"http://例え.テスト/", "zh:en", "http://xn--r8jz45g.xn--zckzah/"},
        {"http://한국.kr/", "ko", "http://한국.kr/"},
        {"http://ex⁄ample.com/", "en", "http://xn--example-2d7c.com/"},
        // Latin letters that pass for other Latin letters.
        {"https://gıthub.com/", "en", "https://xn--gthub-n4a.com/"},
        {"https://ɡoogle.com/", "en", "https://xn--oogle-qmc.com/"},
        {"https://paypaǀ.com/", "en", "https://xn--paypa-9tb.com/"},
        {"https://wikipediɑ.org/", "en", "https://xn--wikipedi-2od.org/"},
        {"https://ᴀᴘᴘʟᴇ.com/", "en", "https://xn--spa916kwa0ea.com/"},
        {"https://ĸraken.com/", "en", "https://xn--raken-t5a.com/"},
        // An ASCII name with marks, unless the marked letters are the reader's own.
        {"https://ạpple.com/", "en", "https://xn--pple-4q5a.com/"},
        {"http://ḃank.test/", "en:C", "http://xn--ank-pxy.test/"},
        {"http://bȧnk.test/", "en", "http://xn--bnk-nnb.test/"},
        {"http://bańk.test/", "en", "http://xn--bak-qwa.test/"},
        {"http://bańk.test/", "pl", "http://bańk.test/"},
        {"http://café.fr/", "en:C", "http://xn--caf-dma.fr/"},
        {"http://café.fr/", "pl", "http://xn--caf-dma.fr/"},
        {"http://xn--gthub-n4a.com/", "tr:en", "http://xn--gthub-n4a.com/"},
        // A user name and password never show, whatever they pose as.
        {"http://www.bank.test:secure@evil.test/", "en", "http://evil.test/"},
        {"https://bank.test@evil.test:8080/login", "en", "https://evil.test:8080/login"},
        {"http://a@b@[::1]/", "en", "http://[::1]/"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(hostdisplay::displayAddress(row.address, row.languages), row.shown)
            << row.address << " for " << row.languages;
}

} // namespace
