-- Layouts de etiqueta da planta de demonstração, dos dois tipos:
--   10 caixa da desossa (picanha, contrafilé): modelo ZPL em 203, 300 e 600 dpi,
--      com código de barras GS1-128 (GTIN, peso líquido, fabricação, validade, caixa);
--   11 caixa de embutidos (linguiça): modelo ZPL em 203, 300 e 600 dpi, com EAN-13;
--   12 peça do tendal (traseiro com osso): layout clássico, registros de campos que
--      compõem o ZPL linha a linha, um deles de largura fixa (rastreio).
-- Os comandos leem a etiqueta já gravada pelo número da caixa (a mais recente,
-- pois "ISENTO" se repete). Conversões com CAST: a camada de consultas lê "::"
-- como ":" literal.

INSERT INTO kapro_ven.layout_exp
       (id_layout_exp, descricao, sql, ativo, novo_layout,
        layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi, tipo, id_idioma)
VALUES
(10, 'Caixa desossa - GS1-128', $sql$SELECT /*PRG #8214*/ e.razao_social empresa, e.sif, p.descricao,
       CAST(p.codigo_produto AS varchar) codigo_produto, l.numero_caixa,
       replace(to_char(l.peso, 'FM999990.000'), '.', ',') peso_liquido,
       replace(to_char(coalesce(l.peso, 0) + coalesce(l.tara_total, 0), 'FM999990.000'), '.', ',') peso_bruto,
       CAST(l.quantidade AS integer) quantidade,
       to_char(l.data_producao, 'DD/MM/YYYY') data_producao,
       to_char(l.data_validade, 'DD/MM/YYYY') data_validade,
       '01' || lpad(coalesce(p.codigo_barra, '0'), 14, '0')
         || '3103' || to_char(round(l.peso * 1000), 'FM000000')
         || '11' || to_char(l.data_producao, 'YYMMDD')
         || '17' || to_char(l.data_validade, 'YYMMDD')
         || '21' || l.numero_caixa codigo_gs1
  FROM kapro_pcp.lote_entrada l
  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN kapro_fis.empresa e ON e.codigo_empresa = :CODIGO_EMPRESA
 WHERE l.numero_caixa = :NUMERO_CAIXA
 ORDER BY l.id_lote_entrada DESC
 LIMIT 1$sql$, 1, 1,
        $z$^XA
^CI28
^PW800
^LL560
^FO30,25^A0N,32,32^FD<<EMPRESA>>^FS
^FO30,62^A0N,24,24^FDSIF <<SIF>>^FS
^FO30,100^A0N,40,40^FB740,2,0,L^FD<<DESCRICAO>>^FS
^FO30,195^A0N,28,28^FDCódigo: <<CODIGO_PRODUTO>>   Caixa: <<NUMERO_CAIXA>>^FS
^FO30,235^A0N,28,28^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO30,275^A0N,36,36^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO30,320^A0N,28,28^FDPeso bruto: <<PESO_BRUTO>> kg   Peças: <<QUANTIDADE>>^FS
^FO30,365^BY2^BCN,110,Y,N,N^FD>;>8<<CODIGO_GS1>>^FS
^XZ$z$,
        $z$^XA
^CI28
^PW1200
^LL840
^FO45,38^A0N,48,48^FD<<EMPRESA>>^FS
^FO45,93^A0N,36,36^FDSIF <<SIF>>^FS
^FO45,150^A0N,60,60^FB1110,2,0,L^FD<<DESCRICAO>>^FS
^FO45,292^A0N,42,42^FDCódigo: <<CODIGO_PRODUTO>>   Caixa: <<NUMERO_CAIXA>>^FS
^FO45,352^A0N,42,42^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO45,412^A0N,54,54^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO45,480^A0N,42,42^FDPeso bruto: <<PESO_BRUTO>> kg   Peças: <<QUANTIDADE>>^FS
^FO45,548^BY3^BCN,165,Y,N,N^FD>;>8<<CODIGO_GS1>>^FS
^XZ$z$,
        $z$^XA
^CI28
^PW2400
^LL1680
^FO90,75^A0N,96,96^FD<<EMPRESA>>^FS
^FO90,186^A0N,72,72^FDSIF <<SIF>>^FS
^FO90,300^A0N,120,120^FB2220,2,0,L^FD<<DESCRICAO>>^FS
^FO90,585^A0N,84,84^FDCódigo: <<CODIGO_PRODUTO>>   Caixa: <<NUMERO_CAIXA>>^FS
^FO90,705^A0N,84,84^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO90,825^A0N,108,108^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO90,960^A0N,84,84^FDPeso bruto: <<PESO_BRUTO>> kg   Peças: <<QUANTIDADE>>^FS
^FO90,1095^BY6^BCN,330,Y,N,N^FD>;>8<<CODIGO_GS1>>^FS
^XZ$z$,
        'ZPL', 1),
       (11, 'Caixa embutidos - EAN-13', $sql$SELECT /*PRG #8214*/ e.razao_social empresa, e.sif, p.descricao, l.numero_caixa,
       coalesce(CAST(l.id_tabela_pcp AS varchar), '-') || '/' || to_char(l.data_producao, 'DDD') lote,
       replace(to_char(l.peso, 'FM999990.000'), '.', ',') peso_liquido,
       to_char(l.data_producao, 'DD/MM/YYYY') data_producao,
       to_char(l.data_validade, 'DD/MM/YYYY') data_validade,
       left(p.codigo_barra, 12) ean
  FROM kapro_pcp.lote_entrada l
  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN kapro_fis.empresa e ON e.codigo_empresa = :CODIGO_EMPRESA
 WHERE l.numero_caixa = :NUMERO_CAIXA
 ORDER BY l.id_lote_entrada DESC
 LIMIT 1$sql$, 1, 1,
        $z$^XA
^CI28
^PW800
^LL400
^FO30,25^A0N,28,28^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO30,65^A0N,44,44^FD<<DESCRICAO>>^FS
^FO30,125^A0N,28,28^FDLote: <<LOTE>>   Caixa: <<NUMERO_CAIXA>>^FS
^FO30,165^A0N,28,28^FDFabricação: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO30,205^A0N,36,36^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO30,255^BY2^BEN,90,Y,N^FD<<EAN>>^FS
^XZ$z$,
        $z$^XA
^CI28
^PW1200
^LL600
^FO45,38^A0N,42,42^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO45,98^A0N,66,66^FD<<DESCRICAO>>^FS
^FO45,188^A0N,42,42^FDLote: <<LOTE>>   Caixa: <<NUMERO_CAIXA>>^FS
^FO45,248^A0N,42,42^FDFabricação: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO45,308^A0N,54,54^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO45,382^BY3^BEN,135,Y,N^FD<<EAN>>^FS
^XZ$z$,
        $z$^XA
^CI28
^PW2400
^LL1200
^FO90,75^A0N,84,84^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO90,195^A0N,132,132^FD<<DESCRICAO>>^FS
^FO90,375^A0N,84,84^FDLote: <<LOTE>>   Caixa: <<NUMERO_CAIXA>>^FS
^FO90,495^A0N,84,84^FDFabricação: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO90,615^A0N,108,108^FDPeso líquido: <<PESO_LIQUIDO>> kg^FS
^FO90,765^BY6^BEN,270,Y,N^FD<<EAN>>^FS
^XZ$z$,
        'ZPL', 1),
       (12, 'Peça tendal - registros', $sql$SELECT /*PRG #8214*/ e.sif, p.descricao, p.codigo_produto, l.numero_caixa, l.peso,
       l.tara_total, l.quantidade, l.data_producao, l.data_validade
  FROM kapro_pcp.lote_entrada l
  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN kapro_fis.empresa e ON e.codigo_empresa = :CODIGO_EMPRESA
 WHERE l.numero_caixa = :NUMERO_CAIXA
 ORDER BY l.id_lote_entrada DESC
 LIMIT 1$sql$, 1, 0,
        NULL, NULL, NULL, 'TXT', 1);

INSERT INTO kapro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
    (1201, 12, 1, 0),
    (1202, 12, 2, 0),
    (1203, 12, 3, 0),
    (1204, 12, 4, 0),
    (1205, 12, 5, 1),
    (1206, 12, 6, 0),
    (1207, 12, 7, 0);

INSERT INTO kapro_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, elimina_espaco_vazio)
VALUES (12001, 1201, 1, 'C', NULL, NULL, '^XA^CI28^PW800^LL440', 0),
       (12002, 1202, 1, 'C', NULL, NULL, '^FO30,30^A0N,40,40^FD', 0),
       (12003, 1202, 2, 'V', NULL, NULL, 'DESCRICAO', 0),
       (12004, 1202, 3, 'C', NULL, NULL, '^FS', 0),
       (12005, 1203, 1, 'C', NULL, NULL, '^FO30,90^A0N,30,30^FDPeso líquido: ', 0),
       (12006, 1203, 2, 'V', 'FM999G990D000', NULL, 'PESO', 0),
       (12007, 1203, 3, 'C', NULL, NULL, ' kg^FS', 0),
       (12008, 1204, 1, 'C', NULL, NULL, '^FO30,135^A0N,30,30^FDAbate: ', 0),
       (12009, 1204, 2, 'V', 'DD/MM/YYYY', NULL, 'DATA_PRODUCAO', 0),
       (12010, 1204, 3, 'C', NULL, NULL, '  Validade: ', 0),
       (12011, 1204, 4, 'V', 'DD/MM/YYYY', NULL, 'DATA_VALIDADE', 0),
       (12012, 1204, 5, 'C', NULL, NULL, '^FS', 0),
       (12013, 1205, 1, 'C', NULL, NULL, '^FO30,185^A0N,26,26^FD', 1),
       (12014, 1205, 2, 'V', '000000', 7, 'CODIGO_PRODUTO', 0),
       (12015, 1205, 3, 'V', NULL, 13, 'NUMERO_CAIXA', 0),
       (12016, 1205, 4, 'V', '990', 4, 'QUANTIDADE', 0),
       (12017, 1205, 5, 'V', '99990D000', 10, 'PESO', 0),
       (12018, 1205, 6, 'V', 'DDMMYY', 6, 'DATA_VALIDADE', 0),
       (12019, 1205, 7, 'C', NULL, NULL, '^FS', 1),
       (12020, 1206, 1, 'C', NULL, NULL, '^FO30,230^BY2^BCN,100,Y,N,N^FD', 0),
       (12021, 1206, 2, 'V', NULL, NULL, 'NUMERO_CAIXA', 0),
       (12022, 1206, 3, 'C', NULL, NULL, '^FS', 0),
       (12023, 1207, 1, 'C', NULL, NULL, '^FO30,380^A0N,24,24^FDSIF ', 0),
       (12024, 1207, 2, 'V', NULL, NULL, 'SIF', 0),
       (12025, 1207, 3, 'C', NULL, NULL, '^FS^XZ', 0);

-- Cada produto com o layout da sua linha: o material vale quando o item da
-- ordem não tem layout.
UPDATE kapro_mat.material SET id_layout_exp = 10 WHERE codigo_material IN (50101, 50102);
UPDATE kapro_mat.material SET id_layout_exp = 11 WHERE codigo_material = 60201;
UPDATE kapro_mat.material SET id_layout_exp = 12 WHERE codigo_material = 70301;
UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp = 10 WHERE sequencial_produto IN (1, 2);
UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp = 11 WHERE sequencial_produto = 3;
UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp = 12 WHERE sequencial_produto = 4;
