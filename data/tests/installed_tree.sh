#!/usr/bin/env bash
# cmake --install into a prefix of its own lays down the program and what the desktop
# needs, each file in its place and accepted by its validator.
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$QUILLMARK_BUILD" --prefix "$prefix" >/dev/null

fail=0
problem() { echo "FAIL: $*"; fail=1; }
id=org.quillmark.Quillmark

[ -x "$prefix/bin/quillmark" ] || problem "no program in bin"

entry=$prefix/share/applications/$id.desktop
if [ -f "$entry" ]; then
  out=$(desktop-file-validate "$entry" 2>&1) || problem "desktop-file-validate failed"
  [ -z "$out" ] || problem "desktop-file-validate: $out"
  grep -qx 'StartupWMClass=quillmark' "$entry" || problem "StartupWMClass is not the window class"
  grep -qx "Icon=$id" "$entry" || problem "the entry names another icon"
  for key in Name GenericName Comment; do
    grep -q "^$key=" "$entry" && grep -q "^$key\[fr\]=\|^$key=Quillmark$" "$entry" \
      || problem "$key lacks its English text or French translation"
  done
else
  problem "no desktop entry"
fi

for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ -f "$icon" ]; then
    # The PNG header's width and height, as big-endian numbers at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || problem "icon ${size}x${size} is $dims"
  else
    problem "no ${size}x${size} icon"
  fi
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
[ -f "$svg" ] && grep -q '<svg' "$svg" || problem "no scalable icon"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$prefix/validate.log" 2>&1 \
    || { cat "$prefix/validate.log"; problem "appstreamcli validate failed"; }
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || problem "metainfo does not launch the desktop entry"
else
  problem "no metainfo"
fi

# Each manual page renders without a warning, tells where lang.dat lies, and lists every option
# the installed program's help lists; `sections` is left holding its number of sections.
# Arguments: the page, then what it must mention besides what both pages do.
check_page() {
  local page=$1 want warnings text section help options option
  shift
  sections=0
  if [ ! -f "$page" ]; then
    problem "no man page $page"
    return
  fi
  iconv -f UTF-8 -t UTF-8 "$page" >/dev/null 2>&1 || problem "$page is not UTF-8"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "man warnings in $page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
  for want in '$XDG_CONFIG_HOME/quillmark/lang.dat' '~/.config/quillmark/lang.dat' QT_SCALE_FACTOR LC_MESSAGES "$@"; do
    grep -qF -- "$want" <<<"$text" || problem "$page does not mention $want"
  done
  # Every option the installed program's help lists has its entry in the page's OPTIONS.
  section=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$text")
  help=$(timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/quillmark" --help) \
    || problem "quillmark --help failed"
  options=$(sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\) .*/\1/p' <<<"$help" | tr ',' '\n' | tr -d ' ')
  [ -n "$options" ] || problem "quillmark --help lists no option"
  for option in $options; do
    # A tag line of its own, as "-h, --help".
    grep -qE -- "^ +(-[^ ,]+, )*$option(,| |\$)" <<<"$section" \
      || problem "$page's OPTIONS do not list $option"
  done
  sections=$(grep -c '^\.SH' "$page")
}

english=$prefix/share/man/man1/quillmark.1
french=$prefix/share/man/fr/man1/quillmark.1
check_page "$english" 'beside the executable'
english_sections=$sections
check_page "$french" "à côté de l'exécutable" 'CODE DE RETOUR'
french_sections=$sections
[ "$french_sections" = "$english_sections" ] \
  || problem "the French man page has $french_sections sections, the English one $english_sections"

# Nothing else: a stray file would show here.
unexpected=$(cd "$prefix" && find . -type f ! -name validate.log | grep -v -e '^./bin/quillmark$' \
  -e "^./share/applications/$id.desktop$" -e "^./share/metainfo/$id.metainfo.xml$" \
  -e '^./share/man/man1/quillmark.1$' -e '^./share/man/fr/man1/quillmark.1$' -e "^./share/icons/hicolor/[0-9x]*/apps/$id.png$" \
  -e "^./share/icons/hicolor/scalable/apps/$id.svg$" || true)
[ -z "$unexpected" ] || problem "unexpected files: $unexpected"

[ $fail -eq 0 ] && echo "installed tree complete and valid"
exit $fail
