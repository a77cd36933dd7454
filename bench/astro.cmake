libration_bench(astro astro)
