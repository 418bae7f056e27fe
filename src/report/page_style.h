// The page's style sheet: screen and print, readable without colour.
#pragma once

namespace skytrawl {

inline constexpr const char kPageStyle[] = R"css(
:root { color-scheme: light; }
body { font: 15px/1.45 "DejaVu Sans", "Helvetica Neue", Arial, sans-serif; color: #1b1b1b; background: #f4f4f1;
       margin: 0; }
main { max-width: 980px; margin: 0 auto; padding: 12px 20px 40px; }
header.top { background: #20314f; color: #fff; padding: 18px 20px 14px; }
header.top div { max-width: 940px; margin: 0 auto; }
header.top h1 { margin: 0 0 4px; font-size: 22px; font-weight: 600; }
header.top p { margin: 0; color: #d9e1ee; }
footer { max-width: 940px; margin: 0 auto; padding: 0 20px 24px; color: #666; font-size: 12px; }
.verdict { margin: 16px 0 6px; padding: 12px 16px; background: #fff; border-left: 6px solid #20314f;
           font-size: 17px; }
.verdict strong { display: block; font-size: 18px; margin-bottom: 2px; }
.verdict ul { margin: 6px 0 0; padding-left: 20px; }
nav.sections { margin: 8px 0 0; font-size: 13px; }
nav.sections a { color: #20314f; margin-right: 12px; }
section { background: #fff; margin: 16px 0; padding: 6px 18px 14px; border: 1px solid #d6d6d0; border-radius: 4px; }
section h2 { font-size: 18px; margin: 10px 0 2px; color: #20314f; }
section h3 { font-size: 15px; margin: 14px 0 2px; }
p.meaning { margin: 2px 0 10px; color: #444; font-style: italic; }
table { border-collapse: collapse; margin: 6px 0 10px; font-size: 13.5px; }
th, td { border-bottom: 1px solid #e2e2dc; padding: 3px 10px 3px 0; text-align: left; vertical-align: top; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; padding-left: 14px; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: 2px 16px; margin: 6px 0 10px; }
dl.facts dt { color: #555; }
dl.facts dd { margin: 0; }
.note { color: #555; font-size: 13px; }
svg.plot { width: 100%; max-width: 780px; height: auto; display: block; margin: 6px 0 4px; background: #fff; }
svg.square { max-width: 460px; }
svg .frame { fill: none; stroke: #888; }
svg .grid { stroke: #e4e4e0; stroke-width: 1; }
svg text { font: 11px "DejaVu Sans", Arial, sans-serif; fill: #333; }
svg .label { font-size: 12px; fill: #222; }
svg .end-label { font-size: 11px; fill: #222; }
.two { display: grid; grid-template-columns: 1fr 1fr; gap: 12px; align-items: start; }
@media (max-width: 760px) { .two { grid-template-columns: 1fr; } }
@media print {
  body { background: #fff; font-size: 11pt; }
  header.top { background: none; color: #000; padding: 0; }
  header.top p { color: #000; }
  nav.sections { display: none; }
  main { max-width: none; padding: 0; }
  section { border: none; padding: 0; margin: 10pt 0; break-inside: avoid-page; }
  .verdict { border: 1px solid #000; }
  a { color: #000; text-decoration: none; }
}
)css";

}  // namespace skytrawl
