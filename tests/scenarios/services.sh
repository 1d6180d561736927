#!/usr/bin/env bash
# The menu scene's services in the real program: remote values, ads with a simulated viewer,
# analytics lines, and bad service input that is reported without stopping the game.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
count() { grep -c -- "$1" <<<"$2"; }

# 1. Remote values activate at start; interstitials wait for the first 10 seconds and then follow
#    the remote interval (0: none); a rewarded video loads, plays and pays.
mkdir -p "$WORK/d1"
printf '{\n  "rewarded_amount": 5000,\n  "interstitial_freq": 0\n}\n' > "$WORK/remote.json"
cat > "$WORK/ads.txt" <<'TXT'
frames 1
expect log contains "ADS Initialized"
expect log contains "Remote config fetch completed: True"
expect log contains "rewarded_amount: 5000"
expect #AdsHandler:AdsHandler.CanShowRewardedAd == false
wait 1
call #AdsHandler:AdsHandler.ShowInterstitial
wait 9.2
call #AdsHandler:AdsHandler.ShowInterstitial
wait 1.5
call #AdsHandler:AdsHandler.ShowInterstitial
wait 1
expect #AdsHandler:AdsHandler.CanShowRewardedAd == true
call #AdsHandler:AdsHandler.ShowRewarded
expect #AdsHandler:AdsHandler.CanShowRewardedAd == false
wait 2
expect #AdsHandler:AdsHandler.pendingRewards == 3
expect #AdsHandler:AdsHandler.CanShowRewardedAd == true
print log
TXT
out=$("$BIN" --headless --data-dir "$WORK/d1" --remote-config "$WORK/remote.json" \
      --ads "load=0.5,video=1,view=0.5,reward=3" --script "$WORK/ads.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "ads script exited $rc: $out"
[ "$(count 'ADS: show rewarded' "$out")" -eq 1 ] || fail "rewarded not shown once: $out"
[ "$(count 'ADS: show interstitial' "$out")" -eq 2 ] || fail "interstitial not shown twice after 10 s: $out"
events="$WORK/d1/analytics.jsonl"
[ -f "$events" ] || fail "no analytics.jsonl"
grep -q '"name":"rewarded_show","parameter":null,"value":null}' "$events" || fail "no rewarded_show line: $(cat "$events")"
[ "$(grep -c '"name":"interstitial_show"' "$events")" -eq 2 ] || fail "interstitial_show lines: $(cat "$events")"
[ "$(grep -c '"name":"interstitial_req"' "$events")" -ge 3 ] || fail "interstitial_req lines: $(cat "$events")"

# 2. Every load fails: reported with the service's message and retried 5 s later.
mkdir -p "$WORK/d2"
printf 'wait 6\n' > "$WORK/fail.txt"
out=$("$BIN" --headless --data-dir "$WORK/d2" --ads "fail=1,load=0.2,error=Out of stock" --script "$WORK/fail.txt" 2>&1)
[ $? -eq 0 ] || fail "failing ads run exited non-zero: $out"
events="$WORK/d2/analytics.jsonl"
grep -q '"name":"interstitial_failed","parameter":"error_value","value":"Out of stock"}' "$events" \
  || fail "no interstitial_failed line: $(cat "$events")"
grep -q '"name":"rewarded_failed","parameter":"error_value","value":"Out of stock"}' "$events" \
  || fail "no rewarded_failed line: $(cat "$events")"
# Requests: the menu switching ads on at its start, the service's start, and the one retry.
[ "$(grep -c '"name":"interstitial_req"' "$events")" -eq 3 ] || fail "not retried once within 6 s: $(cat "$events")"

# 3. A broken remote file and a bad ads setting are reported; the game runs on with the defaults.
mkdir -p "$WORK/d3"
printf '{"rewarded_amount": 5000,}\n' > "$WORK/d3/remote_config.json"
printf 'frames 2\ncall #Database:Database.Fetch\nframes 1\nprint log\n' > "$WORK/bad.txt"
out=$("$BIN" --headless --data-dir "$WORK/d3" --ads "load=soon" --script "$WORK/bad.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "bad service input stopped the game ($rc): $out"
grep -q "remote_config.json: line 1, column 26: trailing comma before '}'" <<<"$out" || fail "remote file error: $out"
grep -q 'Ads settings in --ads "load=soon": load=soon: expected a number' <<<"$out" || fail "ads setting error: $out"
[ "$(count 'Fetching remote config data' "$out")" -eq 2 ] || fail "fetch at start and on request: $out"
grep -q "fetch completed" <<<"$out" && fail "a broken file counted as a fetch: $out"
echo "services scenarios passed"
