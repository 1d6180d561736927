#!/usr/bin/env bash
# The real program, headless: a scene file with a crate and a wheeled cart on a road slab; the
# crate lands, the cart rests on its springs, rolls under motor torque and stops on its brakes.
set -u
BIN="$1"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

wheel() {  # name x z
  cat <<XML
      <GameObject name="$1" layer="PlayerCar"><Transform position="$2 0.6 $3"/>
        <WheelCollider radius="0.4" suspensionDistance="0.3" mass="30">
          <suspensionSpring spring="60000" damper="6000" targetPosition="0.5"/>
        </WheelCollider>
      </GameObject>
XML
}

cat > "$WORK/scene.xml" <<XML
<Scene name="PhysicsCheck">
  <GameObject name="Road" layer="Road"><Transform position="0 -0.5 0"/><BoxCollider size="40 1 1000"/></GameObject>
  <GameObject name="Crate"><Transform position="10 4 0"/><Rigidbody mass="80"/><BoxCollider size="1 1 1"/></GameObject>
  <GameObject name="Cart" layer="PlayerCar">
    <Transform position="0 0.2 0"/>
    <Rigidbody mass="3000" centerOfMass="0 0.7 0"/>
    <BoxCollider size="1.8 1 4" center="0 1.2 0"/>
    <GameObject name="Wheels">
$(wheel FL -0.9 1.4)
$(wheel FR 0.9 1.4)
$(wheel RL -0.9 -1.4)
$(wheel RR 0.9 -1.4)
    </GameObject>
  </GameObject>
</Scene>
XML

cat > "$WORK/drive.txt" <<'TXT'
frames 150
print Crate:Transform.position
expect Cart/Wheels/FL:WheelCollider.isGrounded == true
print Cart:Transform.position
set Cart/Wheels/RL:WheelCollider.motorTorque 1500
set Cart/Wheels/RR:WheelCollider.motorTorque 1500
frames 100
print Cart:Rigidbody.velocity
expect Cart/Wheels/RL:WheelCollider.rpm > 50
set Cart/Wheels/RL:WheelCollider.motorTorque 0
set Cart/Wheels/RR:WheelCollider.motorTorque 0
set Cart/Wheels/RL:WheelCollider.brakeTorque 900000
set Cart/Wheels/RR:WheelCollider.brakeTorque 900000
frames 200
expect Cart/Wheels/RL:WheelCollider.rpm == 0
print Cart:Rigidbody.velocity
TXT
out=$("$BIN" --headless --data-dir "$WORK/data" --scene "$WORK/scene.xml" --script "$WORK/drive.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "script exited $rc: $out"

# The crate landed on the road.
crate=$(grep '^Crate:Transform.position = ' <<<"$out" | awk '{print $4}')
awk -v y="$crate" 'BEGIN { exit !(y > 0.48 && y < 0.52) }' || fail "crate at y=$crate: $out"
# Resting on the springs: the cart's origin at 0.6 - 0.15 - 0.4 = 0.05 below the road.
rest=$(grep '^Cart:Transform.position = ' <<<"$out" | awk '{print $4}')
awk -v y="$rest" 'BEGIN { exit !(y > -0.06 && y < -0.04) }' || fail "cart rests at y=$rest: $out"
# Rolling straight ahead (+z), then standing.
speeds=$(grep '^Cart:Rigidbody.velocity = ' <<<"$out" | awk '{print $3, $4, $5}')
read -r vx1 vy1 vz1 <<<"$(sed -n 1p <<<"$speeds")"
read -r vx2 vy2 vz2 <<<"$(sed -n 2p <<<"$speeds")"
awk -v z="$vz1" -v x="$vx1" 'BEGIN { exit !(z > 3 && x < 0.01 && x > -0.01) }' || fail "driving velocity $vx1 $vy1 $vz1"
awk -v z="$vz2" 'BEGIN { exit !(z < 0.05 && z > -0.05) }' || fail "braked velocity $vx2 $vy2 $vz2"
echo "physics scenario passed"
